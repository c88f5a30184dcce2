// The program of a run: the macro and its includes expanded into one
// temporary file, read through a paged buffer; the label table; the file
// and line of a program position. Works on `MacroInterp`.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "frame/frame.h"
#include "macro/mac_interp.h"

// Copies at most size - 1 characters and always terminates dst when size is positive; a null src
// counts as empty. With size 4, "abcdef" becomes "abc". Src and dst must not overlap, because the
// bytes go through memcpy.
void mac_copy(char* dst, const char* src, int size)
{
    if (size <= 0)
        return;
    int n = 0;
    if (src)
        while (n < size - 1 && src[n])
            ++n;
    std::memcpy(dst, src ? src : "", std::size_t(n));
    dst[n] = '\0';
}

// Here size is the whole capacity of dst, not the room left, and dst must already be terminated.
// With size 8, "abcde" plus "xyz" leaves room for 3 bytes, so two characters and the terminator
// fit and the result is "abcdexy".
void mac_append(char* dst, const char* src, int size)
{
    int len = int(std::strlen(dst));
    if (len < size)
        mac_copy(dst + len, src, size - len);
}

// ---- include expansion -------------------------------------------------------------

namespace {

bool file_exists(const char* path)
{
    return path && *path && path_exists(path) && !path_is_dir(path);
}

// The text between the first and the second double quote; empty without.
void quoted_name(const char* line, char* out, int size)
{
    const char* a = std::strchr(line, '"');
    const char* b = a ? std::strchr(a + 1, '"') : nullptr;
    // Without a closing quote the name is empty, which mac_resolve_include refuses, so the line is
    // then copied into the program as an ordinary one.
    if (!b) {
        *out = '\0';
        return;
    }
    // The characters strictly between the quotes: in !INCLUDE "a.mac" they stand at 9 and 15,
    // which gives 15 - 9 - 1 = 5.
    int n = int(b - a - 1);
    if (n >= size)
        n = size - 1;
    std::memcpy(out, a + 1, std::size_t(n));
    out[n] = '\0';
}

// Tests just the first eight characters after any indentation; what follows is left to
// quoted_name.
bool is_include_line(const char* line)
{
    while (*line == ' ' || *line == '\t')
        ++line;
    return str_nicompare(line, "!INCLUDE", 8) == 0;
}

// A parent file set aside while its include is read. The parent is closed and later reopened at
// the offset, so one source file is open at a time however deep the includes go.
struct IncludeFrame {
    char name[kMacPathSize];
    long offset;  // where the parent goes on, after its include line
};

// Reads one line of at most 2,047 characters without its newline; false at
// the end of the file.
bool read_line(std::FILE* f, char* line, int size)
{
    // A line that does not fit comes back in pieces, one per call, and the caller writes each
    // piece as a program line of its own.
    if (!std::fgets(line, size, f))
        return false;
    std::size_t n = std::strlen(line);
    // A last line without a newline still returns true, but leaves the end-of-file flag set, which
    // mac_expand_includes tests afterwards.
    if (n && line[n - 1] == '\n')
        line[--n] = '\0';
    return true;
}

// The leading blank is the place of the breakpoint mark: the debugger overwrites it with byte 7.
// As one byte replaces another, no position in the program shifts.
bool write_marked(std::FILE* out, const char* line)
{
    return std::fputc(' ', out) != EOF && std::fputs(line, out) != EOF && std::fputc('\n', out) != EOF;
}

// Written without the marker byte, so no breakpoint can be set here. The quoted path is what
// mac_locate_line later reads back as the file name.
bool write_begin(std::FILE* out, const char* path)
{
    return std::fputs("begin_include \"", out) != EOF && std::fputs(path, out) != EOF &&
           std::fputs("\"\n", out) != EOF;
}

}  // namespace

// Tries the name as given, then its base in source_dir, then its base in the macro library folder;
// the first existing file wins. Out must hold kMacPathSize bytes and is left untouched when 0 is
// returned.
int mac_resolve_include(MacroInterp* in, const char* name, char* out)
{
    if (!name || !*name || int(std::strlen(name)) >= kMacPathSize - 1)
        return 0;
    if (file_exists(name)) {
        mac_copy(out, name, kMacPathSize);
        return 1;
    }
    char base[kPathSize];
    path_name_ext(name, base);
    // Twice the path size, so that a folder and a base name can be joined first and their length
    // judged afterwards.
    char candidate[kMacPathSize * 2];
    // No separator is put between the folder and the base name here, so source_dir has to end with
    // its own; the library folder below gets one when it lacks it.
    mac_copy(candidate, in->source_dir, sizeof candidate);
    mac_append(candidate, base, sizeof candidate);
    // The length test keeps mac_copy from handing back a shortened path that would name another
    // file.
    if (file_exists(candidate) && int(std::strlen(candidate)) < kMacPathSize) {
        mac_copy(out, candidate, kMacPathSize);
        return 1;
    }
    const char* library = path_slot_get(kPathSlotMacroLibrary);
    if (library && *library) {
        mac_copy(candidate, library, sizeof candidate);
        int n = int(std::strlen(candidate));
        if (n && candidate[n - 1] != '/')
            mac_append(candidate, "/", sizeof candidate);
        mac_append(candidate, base, sizeof candidate);
        if (file_exists(candidate) && int(std::strlen(candidate)) < kMacPathSize) {
            mac_copy(out, candidate, kMacPathSize);
            return 1;
        }
    }
    return 0;
}

// Expands the macro at path into the run's temporary file. 0 with the
// reason in failed when the run cannot start.
int mac_expand_includes(MacroInterp* in, const char* path, char* failed, int failed_size, int* number)
{
    *number = 60;
    std::FILE* src = std::fopen(path, "r");
    if (!src) {
        mac_file_error(errno, number);
        mac_copy(failed, path, failed_size);
        return 0;
    }
    if (!sys_temp_file("zem", in->temp_path)) {
        std::fclose(src);
        mac_copy(failed, "temporary file", failed_size);
        return 0;
    }
    std::FILE* out = std::fopen(in->temp_path, "w");
    if (!out) {
        std::fclose(src);
        std::remove(in->temp_path);
        // The name is blanked together with the file, so that temp_path does not name a file that
        // is gone.
        in->temp_path[0] = '\0';
        mac_copy(failed, "temporary file", failed_size);
        return 0;
    }
    std::vector<IncludeFrame> stack;
    char current[kMacPathSize];
    mac_copy(current, path, sizeof current);
    // The outermost macro gets a begin line too; mac_locate_line takes its name from there.
    bool ok = write_begin(out, current);
    char line[2048];
    // Each pass handles one line of the current source: it is copied, or swaps src for the
    // included file, or ends the file and goes back to the parent.
    while (ok) {
        bool got = read_line(src, line, sizeof line);
        if (got) {
            char name[kMacPathSize], resolved[kMacPathSize];
            if (is_include_line(line)) {
                quoted_name(line, name, sizeof name);
                // An include that cannot be resolved is no error here: the line falls through and
                // is written like any other.
                if (mac_resolve_include(in, name, resolved)) {
                    // The stack holds the parents set aside, so its size is the nesting depth of
                    // the file being read.
                    if (int(stack.size()) >= kMacMaxIncludeDepth) {
                        // A file that includes itself would fill the disk.
                        mac_copy(failed, resolved, failed_size);
                        mac_append(failed, ": includes nested too deeply", failed_size);
                        *number = 38;
                        ok = false;
                        break;
                    }
                    IncludeFrame f{};
                    mac_copy(f.name, current, sizeof f.name);
                    // Must be taken before the file is closed. The include line has been read
                    // already, so the offset is that of the line after it.
                    f.offset = std::ftell(src);
                    stack.push_back(f);
                    std::fclose(src);
                    mac_copy(current, resolved, sizeof current);
                    src = std::fopen(current, "r");
                    if (!src) {
                        mac_file_error(errno, number);
                        mac_copy(failed, current, failed_size);
                        ok = false;
                        break;
                    }
                    ok = write_begin(out, current);
                    // The include line itself is not written; the begin line stands in its place.
                    // That is why mac_locate_line adds one to the parent's count at the matching
                    // end line.
                    continue;
                }
            }
            ok = write_marked(out, line);
            // With no final newline the flag is set by the read of the last line, and the file
            // ends here: "a\nb" gives two program lines, while "a\nb\n" gives three, the third
            // just the marker.
            if (!std::feof(src))
                continue;
        } else {
            // A file is read until a read meets its end: after a final
            // newline (or in an empty file) one more line of the marker.
            ok = write_marked(out, "");
        }
        std::fclose(src);
        src = nullptr;
        if (stack.empty()) {
            // The closing "end" is the token at which mac_scan_labels stops. Neither line has a
            // marker byte.
            ok = ok && std::fputs("end\nend_include\n", out) != EOF;
            break;
        }
        ok = ok && std::fputs("end_include\n", out) != EOF;
        // A copy, because pop_back destroys the element.
        IncludeFrame top = stack.back();
        stack.pop_back();
        mac_copy(current, top.name, sizeof current);
        src = std::fopen(current, "r");
        if (!src || std::fseek(src, top.offset, SEEK_SET) != 0) {
            mac_copy(failed, current, failed_size);
            ok = false;
        }
    }
    if (src)
        std::fclose(src);
    // Closing flushes the last buffered output, so a write error may show up only here and has to
    // count.
    if (std::fclose(out) != 0)
        ok = false;
    if (!ok) {
        // A more exact reason set earlier is kept. This relies on the caller passing failed in as
        // an empty string.
        if (!*failed)
            mac_copy(failed, "temporary file", failed_size);
        std::remove(in->temp_path);
        in->temp_path[0] = '\0';
        return 0;
    }
    return 1;
}

// ---- program buffer ------------------------------------------------------------------

namespace {

// Pages count from 1, and 0 in the page field means that none is loaded. The buffer is cleared
// first, so bytes beyond the end of the file read as zero.
void load_page(MacroInterp* in, std::int32_t page)
{
    long start = long(page - 1) * kMacPageSize;
    if (start > in->size)
        start = in->size;
    std::memset(in->page_buf, 0, kMacPageSize + 1);
    std::fseek(in->file, start, SEEK_SET);
    std::size_t got = std::fread(in->page_buf, 1, kMacPageSize, in->file);
    // The final newline of the expanded file is not part of the program.
    if (got > 0 && start + long(got) >= in->size)
        in->page_buf[got - 1] = '\0';
    in->page = page;
}

// Every read of the program comes through here. The position is first forced into 0 to size and
// written back, then its page is loaded if another one is in the buffer. With a page size of 100,
// position 250 would be index 50 of page 3. At the end the result is '\0'.
char char_at_pos(MacroInterp* in)
{
    if (in->pos < 0)
        in->pos = 0;
    if (in->pos > in->size)
        in->pos = in->size;
    std::int32_t page = in->pos / kMacPageSize + 1;
    if (page != in->page)
        load_page(in, page);
    return in->page_buf[in->pos % kMacPageSize];
}

// Injected text goes before the program as long as a character of it is left; a null pointer or a
// spent text means reading the file.
bool injecting(const MacroInterp* in)
{
    return in->inject_pos && *in->inject_pos;
}

}  // namespace

int mac_open_program(MacroInterp* in)
{
    // Binary mode makes positions plain byte offsets, and write access is needed by mac_poke_char.
    in->file = std::fopen(in->temp_path, "rb+");
    if (!in->file)
        return 0;
    std::fseek(in->file, 0, SEEK_END);
    long size = std::ftell(in->file);
    // The limit stays one below the largest 32-bit value, so size + 1 still fits.
    if (size < 0 || size > 0x7FFFFFFE) {
        std::fclose(in->file);
        in->file = nullptr;
        return 0;
    }
    in->size = std::int32_t(size);
    // Page 0 matches no real page, so the first read is sure to load one.
    in->page = 0;
    in->pos = 0;
    return 1;
}

char mac_peek_char(MacroInterp* in)
{
    if (injecting(in))
        return *in->inject_pos;
    return char_at_pos(in);
}

// Steps first and then returns the character stepped to. At the end of the program the position
// stays put and '\0' comes back again and again.
char mac_next_char(MacroInterp* in)
{
    if (injecting(in)) {
        ++in->inject_pos;
        if (*in->inject_pos)
            return *in->inject_pos;
        // The injected text is used up. The program position has not moved meanwhile, so its
        // current character is returned without a step.
        in->cmd_text[0] = '\0';
        in->inject_pos = in->cmd_text;
        return char_at_pos(in);
    }
    if (in->pos < in->size)
        ++in->pos;
    return char_at_pos(in);
}

char mac_prev_char(MacroInterp* in)
{
    // Steps back inside injected text while some of it has been read; otherwise it is the program
    // position that moves.
    if (in->inject_pos && in->inject_pos != in->cmd_text && *in->cmd_text) {
        --in->inject_pos;
        return *in->inject_pos;
    }
    if (in->pos > 0)
        --in->pos;
    return char_at_pos(in);
}

// Moves the program position and loads its page. Injected text is not dropped: mac_peek_char goes
// on returning it until it is spent.
void mac_set_pos(MacroInterp* in, std::int32_t pos)
{
    in->pos = pos;
    char_at_pos(in);
}

// Overwrites one byte of the temporary file and reloads the page in the buffer, so later reads see
// the change. The program position stays where it was.
void mac_poke_char(MacroInterp* in, std::int32_t pos, char byte)
{
    std::fseek(in->file, pos < in->size ? pos : in->size, SEEK_SET);
    std::fputc(static_cast<unsigned char>(byte), in->file);
    // A stream open for update needs a flush or a seek between writing and reading.
    std::fflush(in->file);
    std::int32_t page = in->page;
    in->page = 0;
    load_page(in, page ? page : 1);
}

// ---- labels ------------------------------------------------------------------------

namespace {

// Start of the current line: just after the previous newline, or 0.
std::int32_t line_start(MacroInterp* in)
{
    // Leaves the position at the line start as well as returning it, so callers that need the old
    // one save it. In "ab\ncd" from position 4 it looks at 3, then finds the newline at 2 and
    // stops with 3.
    std::int32_t p = in->pos;
    while (p > 0) {
        in->pos = p - 1;
        char c = char_at_pos(in);
        if (c == '\n' || c == '\r')
            break;
        --p;
    }
    in->pos = p;
    return p;
}

}  // namespace

void mac_scan_labels(MacroInterp* in)
{
    // An empty name marks a free slot. Slots fill from the front, so the first empty one ends a
    // search.
    for (MacroLabel& l : in->labels)
        l = MacroLabel{};
    std::int32_t saved = in->pos;
    mac_set_pos(in, 0);
    in->flags |= 1;
    in->token_kind = 0;
    in->token_id = 0;
    for (;;) {
        int kind = mac_get_token(in);
        if (kind == kTokDelim && in->token_id == kIdEnd)
            break;
        char name[kMacNameSize];
        // Copied before the next token is read, since that overwrites token_text.
        mac_copy(name, in->token_text, sizeof name);
        if (char* colon = std::strchr(name, ':'))
            *colon = '\0';
        // A number that starts a line is a label by itself; a name is one only when a colon
        // follows.
        bool label = kind == kTokNumber;
        if (kind == kTokName) {
            int next = mac_get_token(in);
            label = next == kTokDelim && in->token_text[0] == ':';
            // The token looked at goes back, so that the loop over the rest of the line meets it
            // too.
            if (!label)
                mac_unget_token(in);
        }
        if (label) {
            int free_slot = -1;
            for (int i = 0; i < kMacLabels; ++i) {
                if (!in->labels[i].name[0]) {
                    free_slot = i;
                    break;
                }
                if (std::strcmp(in->labels[i].name, name) == 0)
                    mac_error(in, 6);
            }
            // The code below uses free_slot as an index, so it counts on mac_error not returning.
            if (free_slot < 0)
                mac_error(in, 5);
            // line_start moves the position; without the restore the scan would read the label
            // again.
            std::int32_t here = in->pos;
            mac_copy(in->labels[free_slot].name, name, kMacNameSize);
            in->labels[free_slot].pos = line_start(in);
            mac_set_pos(in, here);
        }
        // The rest of the line; an unrecognised character is refused.
        if (!(kind == kTokDelim && in->token_id == kIdEol)) {
            for (;;) {
                int k = mac_get_token(in);
                if (k == kTokDelim && (in->token_id == kIdEol || in->token_id == kIdEnd))
                    break;
                if (k == kTokNone)
                    mac_error(in, 0);
            }
            if (in->token_id == kIdEnd)
                break;
        }
    }
    in->flags &= ~1;
    in->token_kind = 0;
    in->token_id = 0;
    in->token_text[0] = '\0';
    mac_set_pos(in, saved);
}

// Returns the start of the label's line, or -1 when the name is not in the table, which
// mac_scan_labels must have filled.
std::int32_t mac_label_find(MacroInterp* in, const char* name)
{
    for (const MacroLabel& l : in->labels) {
        if (!l.name[0])
            break;
        if (str_icompare(l.name, name) == 0)
            return l.pos;
    }
    return -1;
}

// ---- file and line of a position ----------------------------------------------------

namespace {

// One program line from pos: the marker skipped, up to the newline, which
// is passed (CR LF as one).
void read_program_line(MacroInterp* in, char* text, int size)
{
    char c = char_at_pos(in);
    // Just one marker byte is skipped, so the indentation of the source stays in the text.
    if (c == ' ' || c == 7) {
        ++in->pos;
        c = char_at_pos(in);
    }
    int n = 0;
    while (c && c != '\n' && c != '\r') {
        // Characters beyond the buffer are read but dropped, so the position still arrives at the
        // next line.
        if (n < size - 1)
            text[n++] = c;
        ++in->pos;
        c = char_at_pos(in);
    }
    text[n] = '\0';
    if (c == '\n' || c == '\r') {
        char first = c;
        ++in->pos;
        c = char_at_pos(in);
        // A second line-end byte is taken along only when it differs from the first: CR LF is one
        // line end, two LF are two.
        if ((c == '\n' || c == '\r') && c != first)
            ++in->pos;
    }
}

bool marker_is(const char* line, const char* word)
{
    while (*line == ' ' || *line == '\t' || *line == 7)
        ++line;
    return str_nicompare(line, word, int(std::strlen(word))) == 0;
}

// An open file and the number of its lines already passed.
struct FileCount {
    std::string name;
    int count;
};

}  // namespace

// Replays the program from its start up to the current line. If the main file is "a", an include
// of a file with the two lines "p" and "q", and "b", then for "b" line is 3 and debug_line is 4:
// the include line counts in its file but has no debugger number. The position is restored at the
// end.
void mac_locate_line(MacroInterp* in, char* file, int file_size, int* line, int* debug_line, char* text,
                     int text_size)
{
    std::int32_t saved = in->pos;
    std::int32_t target = line_start(in);
    in->pos = 0;
    std::vector<FileCount> stack;
    FileCount cur{"", 0};
    int debug_count = 0;
    char buf[2048];
    while (in->pos < target && char_at_pos(in)) {
        std::int32_t before = in->pos;
        read_program_line(in, buf, sizeof buf);
        if (marker_is(buf, "begin_include")) {
            stack.push_back(cur);
            char name[kMacPathSize];
            quoted_name(buf, name, sizeof name);
            cur = FileCount{name, 0};
        } else if (marker_is(buf, "end_include")) {
            if (!stack.empty()) {
                cur = stack.back();
                stack.pop_back();
                // Counts the parent's include line, which the expansion replaced.
                ++cur.count;
            }
        } else {
            ++cur.count;
            ++debug_count;
        }
        // Without progress the loop would not end.
        if (in->pos == before)
            break;
    }
    in->pos = target;
    read_program_line(in, buf, sizeof buf);
    mac_copy(file, cur.name.c_str(), file_size);
    *line = cur.count + 1;
    if (debug_line)
        *debug_line = debug_count + 1;
    mac_copy(text, buf, text_size);
    in->pos = saved;
    char_at_pos(in);
}

void mac_locate_error_line(MacroInterp* in, char* file, int file_size, int* line, char* text, int text_size)
{
    // An error found just after the end of a line (at the start of the
    // next: on its marker, or on the first character of a line that the
    // expansion adds without one, an include marker or the final "end")
    // belongs to that line.
    char_at_pos(in);  // keeps pos inside the program
    if (in->pos > 0) {
        --in->pos;
        char before = char_at_pos(in);
        // Not after a line end, so the step back is undone.
        if (before != '\n' && before != '\r')
            ++in->pos;
    }
    // Goes back over line ends to real text. An empty source line stops it, because its marker
    // blank is a character.
    while (in->pos > 0) {
        char c = char_at_pos(in);
        if (c != '\n' && c != '\r' && c != '\0')
            break;
        --in->pos;
    }
    char_at_pos(in);
    mac_locate_line(in, file, file_size, line, nullptr, text, text_size);
    // Unlike mac_locate_line this does not restore the position but leaves it at the start of the
    // reported line.
    line_start(in);
}
