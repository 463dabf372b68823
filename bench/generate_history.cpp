// Writes a large history file in the real layout, for benchmarks:
//   $info=name,clone,clone,
//   $bio
//   (blank line)
//   Title (c) 1984 Maker.
//   (blank line)
//   paragraphs...
//   $end
// Usage: calvaro-bench-generate OUTPUT MEGABYTES [SEED]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

const char* const kSyllables[] = {"ka", "ro",  "zan", "mi",  "tel", "vo", "gar", "nix", "lu", "dra",
                                  "pe", "sto", "ry",  "quo", "ban", "fi", "mor", "tek", "sa", "jun"};
const char* const kWords[] = {"the",     "player", "controls", "a",     "ship",    "through", "waves",  "of",
                              "enemies", "and",    "collects", "power", "ups",     "while",   "bosses", "wait",
                              "at",      "end",    "each",     "stage", "scoring", "bonus",   "lives",  "timer"};

std::string word_from(std::mt19937& random, int syllables)
{
    std::string w;
    for (int i = 0; i < syllables; ++i)
        w += kSyllables[random() % std::size(kSyllables)];
    return w;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT MEGABYTES [SEED]\n", argv[0]);
        return 2;
    }
    const std::uint64_t target = std::strtoull(argv[2], nullptr, 10) * 1024 * 1024;
    std::mt19937 random(argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1984u);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }

    std::uint64_t written = 0;
    std::uint64_t records = 0;
    std::string record;
    while (written < target) {
        record.clear();
        const std::string name = word_from(random, 2 + static_cast<int>(random() % 3));
        record.append("$info=").append(name).append(",");
        for (unsigned c = random() % 4; c > 0; --c)
            record.append(name).append(1, static_cast<char>('a' + random() % 26)).append(",");
        record.append("\n$bio\n\n");
        std::string title = word_from(random, 2);
        title[0] = static_cast<char>(title[0] - 'a' + 'A');
        for (unsigned w = random() % 5; w > 0; --w)
            title.append(" ").append(word_from(random, 1 + static_cast<int>(random() % 3)));
        if (random() % 20 != 0) {
            title.append(" (c) ").append(std::to_string(1978 + random() % 30)).append(" ");
            title.append(word_from(random, 2)).append(" Corp.");
        }
        record.append(title).append("\n\n");
        for (unsigned p = 1 + random() % 5; p > 0; --p) {
            std::string paragraph;
            for (unsigned w = 20 + random() % 80; w > 0; --w) {
                paragraph += kWords[random() % std::size(kWords)];
                paragraph += ' ';
            }
            paragraph.back() = '.';
            record.append(paragraph).append("\n\n");
        }
        record += "$end\n\n";
        if (std::fwrite(record.data(), 1, record.size(), out) != record.size()) {
            std::perror(argv[1]);
            return 1;
        }
        written += record.size();
        ++records;
    }
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("%llu records, %llu bytes\n", static_cast<unsigned long long>(records),
                static_cast<unsigned long long>(written));
    return 0;
}
