// Compiles the readable message source (korvel_msg.txt) into the binary
// message file korvel.msg that the program reads beside itself.
// Source lines: module id, message id, severity word, help id, then the text
// to the end of the line (\n, \t, \\ and \" are escapes). '#' starts a
// comment line. Usage: korvel_msgc SOURCE OUTPUT
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the whole message source into a map of modules, each a map of messages, and then lays out
// the binary file in one string before writing it. Ordered maps make the tables come out ascending
// by id whatever the order of the source lines. Tables are given their space first and filled in
// once the offsets they point to are known, which is why both an appending and an overwriting
// writer exist. The output is opened only after the source has been read without error, so a bad
// line leaves an existing output file untouched.
struct Message {
    std::int32_t help;
    std::string text;
};

// Appends the low byte first whatever the host's byte order: 40 becomes the bytes 28 00 00 00 in
// hex.
void put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

// Overwrites four bytes already in the string, in the same byte order as put32. There is no bounds
// check, so the caller must have resized the string to at least at + 4.
void set32(std::string& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Returns false for an unknown escape or a lone backslash at the end; the output may then hold
// part of the text and must not be used.
bool unescape(const std::string& in, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out.push_back(in[i]);
            continue;
        }
        if (++i == in.size())
            return false;
        switch (in[i]) {
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case '\\': out.push_back('\\'); break;
        case '"': out.push_back('"'); break;
        default: return false;
        }
    }
    return true;
}

// The match is exact and case-sensitive. The word is only checked: it is not stored in Message and
// does not reach the output.
const char* const kSeverities[] = {"DISASTER", "NOMEMORY", "ERROR", "WARNING", "COMMENT"};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvel_msgc SOURCE OUTPUT\n");
        return 2;
    }
    std::ifstream src(argv[1]);
    if (!src) {
        std::fprintf(stderr, "korvel_msgc: cannot read %s\n", argv[1]);
        return 1;
    }
    std::map<std::int32_t, std::map<std::int32_t, Message>> modules;
    std::string line;
    int line_no = 0;
    while (std::getline(src, line)) {
        ++line_no;
        // Only a '#' in the first column starts a comment. A line of blanks is not empty and fails
        // the field check below.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        long module = 0, id = 0, help = 0;
        std::string severity;
        if (!(in >> module >> id >> severity >> help)) {
            std::fprintf(stderr, "%s:%d: expected module, message, severity, help id\n", argv[1], line_no);
            return 1;
        }
        bool known = false;
        for (const char* s : kSeverities)
            known = known || severity == s;
        if (!known) {
            std::fprintf(stderr, "%s:%d: unknown severity %s\n", argv[1], line_no, severity.c_str());
            return 1;
        }
        std::string rest;
        std::getline(in, rest);
        std::size_t start = rest.find_first_not_of(" \t");
        // Blanks before the text are dropped, those after it are kept. A line without text is
        // valid and gives an empty message.
        rest = start == std::string::npos ? std::string() : rest.substr(start);
        Message m{std::int32_t(help), {}};
        if (!unescape(rest, m.text)) {
            std::fprintf(stderr, "%s:%d: bad escape\n", argv[1], line_no);
            return 1;
        }
        // The module's map is created on first use. emplace refuses an id that is already there,
        // which is how duplicates are found.
        if (!modules[std::int32_t(module)].emplace(std::int32_t(id), m).second) {
            std::fprintf(stderr, "%s:%d: message %ld of module %ld given twice\n", argv[1], line_no, id, module);
            return 1;
        }
    }

    // Header, module table, message tables, then the text records.
    std::string out(40, '\0');
    out.replace(0, 6, "Korvel");
    set32(out, 12, 1);
    set32(out, 16, 0);
    // Offset of the module table, which begins right after the 40-byte header; it must change with
    // the header size.
    set32(out, 20, 40);
    set32(out, 24, std::uint32_t(16 * modules.size()));
    set32(out, 28, std::uint32_t(modules.size()));

    std::size_t module_table = out.size();
    out.resize(out.size() + 16 * modules.size());
    // Kept as offsets, not pointers, because the string may move in memory as it grows.
    std::vector<std::size_t> message_tables;
    std::size_t m = 0;
    for (const auto& [module_id, messages] : modules) {
        std::size_t table = out.size();
        message_tables.push_back(table);
        out.resize(out.size() + 8 * messages.size());
        std::size_t rec = module_table + 16 * m++;
        set32(out, rec, std::uint32_t(module_id));
        set32(out, rec + 4, std::uint32_t(table));
        set32(out, rec + 8, std::uint32_t(8 * messages.size()));
        set32(out, rec + 12, std::uint32_t(messages.size()));
    }
    m = 0;
    for (const auto& [module_id, messages] : modules) {
        std::size_t entry = message_tables[m++];
        for (const auto& [message_id, msg] : messages) {
            set32(out, entry, std::uint32_t(message_id));
            // Taken before the record is appended, so it points at the help id. With one module of
            // two messages the tables end at 40 + 16 + 16 = 72, where the first record starts. If
            // its text is "OK", it takes 4 + 4 + 3 bytes and the second starts at 83; records are
            // not aligned.
            set32(out, entry + 4, std::uint32_t(out.size()));
            entry += 8;
            put32(out, std::uint32_t(msg.help));
            // The stored length counts the closing zero byte.
            put32(out, std::uint32_t(msg.text.size() + 1));
            out += msg.text;
            out.push_back('\0');
        }
    }
    // Binary mode keeps newline bytes in the data from being translated on Windows.
    std::ofstream dst(argv[2], std::ios::binary);
    dst.write(out.data(), std::streamsize(out.size()));
    if (!dst) {
        std::fprintf(stderr, "korvel_msgc: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
