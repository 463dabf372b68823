#include "conversion/history/xml_source.hpp"

#include "base/files.hpp"
#include "conversion/history/byte_block.hpp"
#include "conversion/history/history_records.hpp"
#include "conversion/history/line_reader.hpp"
#include "conversion/history/text_encoding.hpp"

#include <expat.h>

#include <cstddef>
#include <cstring>
#include <deque>
#include <exception>
#include <new>
#include <string_view>
#include <utility>

namespace calvaro {

namespace {

// expat's memory goes through operator new, like the rest of the program's. Each
// block carries its size in front, which realloc needs.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* xml_malloc(std::size_t size)
{
    auto* block = static_cast<unsigned char*>(::operator new(kHeader + size, std::nothrow));
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    return block + kHeader;
}

void xml_free(void* memory)
{
    if (memory != nullptr)
        ::operator delete(static_cast<unsigned char*>(memory) - kHeader);
}

void* xml_realloc(void* memory, std::size_t size)
{
    if (memory == nullptr)
        return xml_malloc(size);
    std::size_t old_size = 0;
    std::memcpy(&old_size, static_cast<unsigned char*>(memory) - kHeader, sizeof old_size);
    void* grown = xml_malloc(size);
    if (grown == nullptr)
        return nullptr;
    std::memcpy(grown, memory, std::min(old_size, size));
    xml_free(memory);
    return grown;
}

const XML_Memory_Handling_Suite kMemorySuite = {xml_malloc, xml_realloc, xml_free};

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// A finished entry, waiting for the run to take it.
struct Record {
    NameList names;
    std::string biography;
    bool passed_over = false;  // it had a biography but no names
};

// history.xml has no DTD. A file that declares anything in an internal subset
// is refused at its first declaration, before an entity could be referred to,
// let alone expanded.
constexpr const char* kDeclaresEntities = "it declares entities, which a history file never does";
constexpr const char* kHasDtd = "it has a DTD, which a history file never has";

bool is(const XML_Char* name, std::string_view expected)
{
    return std::string_view(name) == expected;
}

// A system name as the list writes it, or false when it must be left out.
bool usable_name(std::string& name)
{
    utf8_to_windows_1252(name);
    upper_ascii(name);
    return !name.empty() && name.find_first_of(",\r\n") == std::string::npos;
}

}  // namespace

struct XmlSource::State {
    State(ByteSource& source, std::string file_name, TextPosition at, std::size_t chunk)
        : bytes(source), name(std::move(file_name)), start(at), chunk_size(std::max<std::size_t>(chunk, 1))
    {}

    ByteSource& bytes;
    std::string name;
    TextPosition start;
    std::size_t chunk_size;
    std::unique_ptr<XML_ParserStruct, ParserFree> parser;
    std::exception_ptr error;  // thrown in a handler, rethrown once expat has returned
    std::exception_ptr fault;  // the file is not well-formed: thrown once the entries before it are out
    bool finished = false;
    bool internal_subset = false;  // the DOCTYPE has a [...] part

    // Where the parse stands: element depth, and the depths of the open entry and
    // of its first text element (0 when none is open).
    std::size_t depth = 0;
    std::size_t entry_depth = 0;
    std::size_t text_depth = 0;
    std::size_t systems_open = 0;

    // The entry being read.
    NameList names;
    bool text_seen = false;
    std::string line;  // the text line being gathered
    std::string biography;
    BiographyLineRule biography_rule;
    bool biography_found = false;

    std::deque<Record> ready;
    bool names_given = false;  // the first ready record's names went out; its biography is next
    std::string handed_out;    // the biography line last handed out

    void start_entry()
    {
        entry_depth = depth;
        systems_open = 0;
        names.clear();
        text_seen = false;
        line.clear();
        biography.clear();
        biography_rule = {};
        biography_found = false;
    }

    void end_entry()
    {
        entry_depth = 0;
        if (!biography_found)
            return;
        Record record;
        record.passed_over = names.empty();
        if (!record.passed_over) {
            record.names = std::move(names);
            record.biography = std::move(biography);
        }
        ready.push_back(std::move(record));
    }

    // A whole line of the text, which may be the biography line.
    void end_line()
    {
        if (line.empty())
            return;
        utf8_to_windows_1252(line);
        if (!biography_rule.is_biography_line(line)) {
            line.clear();
            return;
        }
        biography.swap(line);
        line.clear();
        biography_found = true;
    }

    // Text comes in pieces that need not end at a line end; carriage returns
    // (which expat passes on only from a character reference) are dropped by
    // the line reader's rule.
    void add_text(std::string_view text)
    {
        while (!text.empty() && !biography_found) {
            const auto lf = text.find('\n');
            std::size_t room = std::string::npos;
            append_line_text(line, text.substr(0, lf), room);
            if (lf == std::string_view::npos)
                return;
            text.remove_prefix(lf + 1);
            end_line();
        }
    }

    void on_start(const XML_Char* element, const XML_Char** attributes)
    {
        ++depth;
        if (entry_depth == 0) {
            if (is(element, "entry"))
                start_entry();
            return;
        }
        if (is(element, "systems")) {
            ++systems_open;
        } else if (is(element, "system") && systems_open > 0) {
            for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
                if (!is(a[0], "name"))
                    continue;
                std::string system_name = a[1];
                if (usable_name(system_name))
                    names.push_back(system_name);
                break;
            }
        } else if (is(element, "text") && !text_seen) {
            text_seen = true;
            text_depth = depth;
        }
    }

    void on_end(const XML_Char* element)
    {
        if (entry_depth != 0) {
            if (depth == text_depth) {
                text_depth = 0;
                if (!biography_found)
                    end_line();
            } else if (depth == entry_depth) {
                end_entry();
            } else if (systems_open > 0 && is(element, "systems")) {
                --systems_open;
            }
        }
        --depth;
    }

    void on_text(const XML_Char* text, int length)
    {
        if (text_depth != 0 && !biography_found)
            add_text(std::string_view(text, static_cast<std::size_t>(length)));
    }

    // The error for a fault at the parser's current position, counted from
    // where the source's bytes begin in the file.
    FileError fault_here(const std::string& reason) const
    {
        XML_Parser p = parser.get();
        const auto at_line = static_cast<std::size_t>(XML_GetCurrentLineNumber(p));
        const auto at_column = static_cast<std::size_t>(XML_GetCurrentColumnNumber(p));
        return FileError("Cannot read the history file " + in_quotes(name) + ": line " +
                         std::to_string(start.line + at_line) + ", column " +
                         std::to_string((at_line == 1 ? start.column : 0) + at_column + 1) + ": " + reason);
    }

    // Runs a handler; an exception is kept and the parse stopped, since no
    // exception may cross expat's C code.
    template <typename Handler>
    static void guarded(void* data, Handler handler)
    {
        auto* state = static_cast<State*>(data);
        if (state->error)
            return;
        try {
            handler(*state);
        } catch (...) {
            state->error = std::current_exception();
            XML_StopParser(state->parser.get(), XML_FALSE);
        }
    }

    static void XMLCALL start_handler(void* data, const XML_Char* element, const XML_Char** attributes)
    {
        guarded(
            data, [&](State& s) { s.on_start(element, attributes); });
    }
    static void XMLCALL end_handler(void* data, const XML_Char* element)
    {
        guarded(
            data, [&](State& s) { s.on_end(element); });
    }
    static void XMLCALL text_handler(void* data, const XML_Char* text, int length)
    {
        guarded(
            data, [&](State& s) { s.on_text(text, length); });
    }

    // A DOCTYPE that only names the root, or an external DTD (which is never
    // read), declares nothing. An internal subset is refused at its first
    // declaration, or at its end when it holds none.
    static void refuse(void* data, const char* reason)
    {
        guarded(
            data, [reason](State& s) -> void { throw s.fault_here(reason); });
    }
    static void XMLCALL doctype_start_handler(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                              int has_internal_subset)
    {
        static_cast<State*>(data)->internal_subset = has_internal_subset != 0;
    }
    static void XMLCALL doctype_end_handler(void* data)
    {
        if (static_cast<State*>(data)->internal_subset)
            refuse(data, kHasDtd);
    }
    static void XMLCALL entity_handler(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                       const XML_Char*, const XML_Char*, const XML_Char*)
    {
        refuse(data, kDeclaresEntities);
    }
    static void XMLCALL element_decl_handler(void* data, const XML_Char*, XML_Content* model)
    {
        XML_FreeContentModel(static_cast<State*>(data)->parser.get(), model);
        refuse(data, kHasDtd);
    }
    static void XMLCALL attribute_decl_handler(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                               const XML_Char*, int)
    {
        refuse(data, kHasDtd);
    }
    static void XMLCALL notation_handler(void* data, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        refuse(data, kHasDtd);
    }
};

XmlSource::XmlSource(ByteSource& bytes, std::string name, TextPosition start, std::size_t chunk_size)
    : state_(std::make_unique<State>(bytes, std::move(name), start, chunk_size))
{
    state_->parser.reset(XML_ParserCreate_MM(nullptr, &kMemorySuite, nullptr));
    if (!state_->parser)
        throw std::bad_alloc();
    XML_Parser parser = state_->parser.get();
    XML_SetUserData(parser, state_.get());
    XML_SetElementHandler(parser, State::start_handler, State::end_handler);
    XML_SetCharacterDataHandler(parser, State::text_handler);
    // history.xml has no DTD: a declaration stops the parse before any entity is
    // expanded, so no expat, old or new, can be driven into deep entity
    // recursion or an expansion bomb. Nothing outside the file is ever read.
    XML_SetDoctypeDeclHandler(parser, State::doctype_start_handler, State::doctype_end_handler);
    XML_SetEntityDeclHandler(parser, State::entity_handler);
    XML_SetElementDeclHandler(parser, State::element_decl_handler);
    XML_SetAttlistDeclHandler(parser, State::attribute_decl_handler);
    XML_SetNotationDeclHandler(parser, State::notation_handler);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlSource::~XmlSource() = default;

void XmlSource::parse_chunk()
{
    State& s = *state_;
    XML_Parser parser = s.parser.get();
    void* buffer = XML_GetBuffer(parser, static_cast<int>(s.chunk_size));
    if (buffer == nullptr)
        throw std::bad_alloc();
    const std::size_t n = s.bytes.read(static_cast<char*>(buffer), s.chunk_size);
    const bool last = n == 0;
    const XML_Status status = XML_ParseBuffer(parser, static_cast<int>(n), last ? XML_TRUE : XML_FALSE);
    if (s.error)
        std::rethrow_exception(std::exchange(s.error, nullptr));
    if (status != XML_STATUS_OK) {
        // The entries finished before the fault still go out first, so that what
        // is read does not depend on where the chunks end.
        s.fault = std::make_exception_ptr(s.fault_here(XML_ErrorString(XML_GetErrorCode(parser))));
    }
    s.finished = last || s.fault;
}

bool XmlSource::next(HistoryItem& item)
{
    State& s = *state_;
    while (s.ready.empty()) {
        if (s.fault)
            std::rethrow_exception(s.fault);
        if (s.finished)
            return false;
        parse_chunk();
    }
    Record& record = s.ready.front();
    if (record.passed_over) {
        item.kind = HistoryItem::Kind::PassedOver;
        s.ready.pop_front();
        return true;
    }
    if (!s.names_given) {
        std::swap(item.names, record.names);
        item.kind = HistoryItem::Kind::Names;
        s.names_given = true;
        return true;
    }
    s.handed_out.swap(record.biography);
    item.biography = s.handed_out;
    item.kind = HistoryItem::Kind::Biography;
    s.names_given = false;
    s.ready.pop_front();
    return true;
}

}  // namespace calvaro
