// Block files: the token reader and its state machine, the block stack, the
// indenting writer and the value readers of assignments.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "frame/frame.h"
#include "model/fields.h"
#include "model/import_guard.h"
#include "odb/odb_block.h"

int OdbBlockRecord::Write(OdbRecordFile* file)
{
    // the frame gives block records block files only
    return WriteBlock(static_cast<OdbBlockFile*>(file));
}

// ---- reader -----------------------------------------------------------------------

// The next token into the current string (the two strings swap first). A
// value is the rest of its line; otherwise "=", "{" and "}" stand alone and
// blanks, tabs and line ends separate. 0 at the end of the file.
int OdbBlockFile::read_token()
{
    std::swap(current_, previous_);
    current_->clear();
    const char *start, *end;
    if (state_ == kExpectValue && cursor_) {
        rest_of_line(&start, &end, " \t");
        copy_bounded(current_, start, end);
        return 1;
    }
    for (;;) {
        skip_delimiters(" \t");
        if (!at_line_end())
            break;
        if (!next_line(&start, &end))
            return 0;
    }
    next_field(&start, &end, "={}", " \t");
    copy_bounded(current_, start, end);
    return 1;
}

OdbBlockRecord* OdbBlockFile::innermost() const
{
    return top_ ? static_cast<OdbBlockRecord*>(top_->pointer) : nullptr;
}

int OdbBlockFile::open_block(const OdbName& keyword)
{
    OdbBlockRecord* record = block_root_->OpenChild(this, keyword);
    if (!record) {
        report_error("Unexpected keyword");
        return 0;
    }
    if (top_ == stack_.last()) {
        OdbPtrNode* node = new OdbPtrNode;
        if (!node) {
            report_error(msg_status_text(7));
            return 0;
        }
        stack_.Add(node);
    }
    top_ = static_cast<OdbPtrNode*>(top_ ? top_->next() : stack_.first());
    top_->pointer = record;
    ++depth_;
    block_names_.emplace_back(keyword.c_str());
    block_keys_.emplace_back();
    return 1;
}

// The keys a record must have that its block left out, each an error at
// the block's end.
void OdbBlockFile::check_required(const OdbBlockRecord* record)
{
    // an unknown block is read into the root: the root's keys are no block's
    const int* required = record && record != block_root_ ? record->RequiredKeys() : nullptr;
    if (!required || block_keys_.empty())
        return;
    const std::vector<int>& seen = block_keys_.back();
    for (; *required; ++required) {
        bool found = false;
        for (int k : seen)
            found = found || k == *required;
        if (found)
            continue;
        char text[kOdbLogEntryMax + 1];
        std::snprintf(text, sizeof text, "%s record: key %s is missing", block_names_.back().c_str(),
                      odb_keyword(*required));
        report_error(text);
    }
}

void OdbBlockFile::close_block()
{
    check_required(innermost());
    block_names_.pop_back();
    block_keys_.pop_back();
    top_->pointer = nullptr;
    top_ = static_cast<OdbPtrNode*>(top_->prev());
    --depth_;
}

int OdbBlockFile::read_contents()
{
    depth_ = -1;
    skip_depth_ = 0;
    state_ = kExpectName;
    block_names_.clear();
    block_keys_.clear();
    OdbName empty;
    open_block(empty);
    while (read_token()) {
        switch (state_) {
        case kExpectName:
            if (is_legal_name(*current_)) {
                state_ = kExpectAssignOrOpen;
            } else {
                report_error("Invalid name");
                skip_line();
            }
            break;
        case kExpectAssignOrOpen:
            if (current_->is_assign()) {
                std::swap(current_, previous_);  // the value's read makes the name the previous token
                state_ = kExpectValue;
            } else if (current_->is_open()) {
                if (open_block(*previous_)) {
                    state_ = kInBlock;
                } else {
                    report_error("Invalid record identifier");
                    skip_depth_ = 1;
                    state_ = kSkipping;
                }
            } else {
                report_error("Missing assignment");
                skip_line();
                state_ = after_statement();
            }
            break;
        case kExpectValue:
            if (OdbBlockRecord* record = innermost()) {
                // a key counts as given even when its value is refused: the
                // refusal is its own error
                for (int k = 1; k <= kOdbKeywordCount; ++k)
                    if (kw_is(*previous_, k)) {
                        block_keys_.back().push_back(k);
                        break;
                    }
                key_ = previous_;
                value_ = current_;
                const int accepted = record->ReadAssign(this, *previous_, *current_);
                key_ = value_ = nullptr;
                if (!accepted)
                    skip_line();
            }
            state_ = after_statement();
            break;
        case kInBlock:
            if (current_->is_close() && depth_ > 0) {
                close_block();
                state_ = after_statement();
            } else if (is_legal_name(*current_)) {
                state_ = kExpectAssignOrOpen;
            } else {
                report_error("Invalid name");
                skip_line();
                state_ = after_statement();
            }
            break;
        case kSkipping:
            if (current_->is_close()) {
                if (--skip_depth_ == 0)
                    state_ = after_statement();
            } else if (current_->is_open()) {
                ++skip_depth_;
            }
            break;
        default:
            break;
        }
        ui_cursor_wait();  // reading can take long
    }
    switch (state_) {
    case kExpectAssignOrOpen:
        report_error("Missing assignment");
        break;
    case kExpectValue: {
        OdbName value;
        if (OdbBlockRecord* record = innermost()) {
            key_ = current_;
            value_ = &value;
            record->ReadAssign(this, *current_, value);
            key_ = value_ = nullptr;
        }
        if (depth_ > 0)
            report_error("Missing block end");
        break;
    }
    case kInBlock:
    case kSkipping:
        report_error("Missing block end");
        break;
    default:
        break;
    }
    state_ = kFinished;
    stack_.Clear();
    top_ = nullptr;
    block_names_.clear();
    block_keys_.clear();
    return errors_ == 0;
}

// ---- writer ------------------------------------------------------------------------

void OdbBlockFile::indent()
{
    for (int i = 0; i < depth_; ++i)
        printf("    ");
}

void OdbBlockFile::begin_block(int keyword)
{
    if (keyword < 1 || keyword > kOdbKeywordCount)
        return;
    if (depth_ < 0)
        depth_ = 0;
    indent();
    printf("%s {\n", odb_keyword(keyword));
    ++depth_;
}

void OdbBlockFile::end_block()
{
    if (depth_ <= 0)
        return;
    --depth_;
    indent();
    printf("}\n\n");
}

void OdbBlockFile::blank_line()
{
    printf("\n");
}

void OdbBlockFile::put_text(const char* key, const char* text)
{
    indent();
    if (text && *text)
        printf("%s=%s\n", key, text);
    else
        printf("%s=\n", key);
}

void OdbBlockFile::put_long(const char* key, long value)
{
    indent();
    printf("%s=%ld\n", key, value);
}

void OdbBlockFile::put_short(int keyword, int value)
{
    indent();
    printf("%s=%d\n", odb_keyword(keyword), value);
}

void OdbBlockFile::put_real(const char* key, double value)
{
    indent();
    printf("%s=%lg\n", key, value);
}

// ---- value readers -----------------------------------------------------------------

int OdbBlockFile::get_text(const OdbName& value, OdbName* text)
{
    if (text->assign(value.c_str()))
        return 1;
    if (text->empty()) {  // no memory for the copy
        report_error("Invalid string value");
        return 0;
    }
    report_cut();
    return 1;
}

// A value is the whole number and nothing else but blanks round it; an
// empty value, one with more after the number, one beyond the type or not
// finite fails with the message and leaves the target as it was. An integer
// may be written as an integral real ("1.0"): the format's writers convert
// reals with %d; "5.5" is refused.
static int odb_scan_long(OdbBlockFile* file, const OdbName& value, long low, long high, long* out,
                         const char* message)
{
    std::int64_t v = 0;
    if (!field_parse_int(value.c_str(), kFieldIntegralReal, low, high, &v)) {
        file->report_value_error(message);
        return 0;
    }
    *out = long(v);
    return 1;
}

int OdbBlockFile::get_short(const OdbName& value, std::int16_t* out)
{
    long v = 0;
    if (!odb_scan_long(this, value, INT16_MIN, INT16_MAX, &v, "Invalid short value"))
        return 0;
    *out = std::int16_t(v);
    return 1;
}

int OdbBlockFile::get_int(const OdbName& value, std::int32_t* out)
{
    long v = 0;
    if (!odb_scan_long(this, value, INT32_MIN, INT32_MAX, &v, "Invalid int value"))
        return 0;
    *out = std::int32_t(v);
    return 1;
}

int OdbBlockFile::get_long(const OdbName& value, long* out)
{
    return odb_scan_long(this, value, LONG_MIN, LONG_MAX, out, "Invalid long value");
}

int OdbBlockFile::get_real(const OdbName& value, double* out)
{
    double v = 0;
    if (!field_parse_real(value.c_str(), &v)) {
        report_value_error("Invalid double value");
        return 0;
    }
    *out = v;
    return 1;
}

int OdbBlockFile::get_coord(const OdbName& value, double* inches)
{
    double v = 0;
    if (!get_real(value, &v))
        return 0;
    if (!import_coord_ok(v * kOdbUnitsPerInch)) {
        report_value_error("Invalid coordinate value");
        return 0;
    }
    *inches = v;
    return 1;
}

int OdbBlockFile::get_mils(const OdbName& value, double* mils)
{
    double v = 0;
    if (!get_real(value, &v))
        return 0;
    if (!import_coord_ok(v * (kOdbUnitsPerInch / 1000.0))) {
        report_value_error("Invalid coordinate value");
        return 0;
    }
    *mils = v;
    return 1;
}

void OdbBlockFile::report_value_error(const char* what)
{
    if (!key_) {
        report_error(what);
        return;
    }
    const char* block = block_names_.empty() ? "" : block_names_.back().c_str();
    const char* value = value_ ? value_->c_str() : "";
    char where[kOdbLogEntryMax + 1];
    if (*block)
        std::snprintf(where, sizeof where, "%s record: key %s", block, key_->c_str());
    else
        std::snprintf(where, sizeof where, "key %s", key_->c_str());
    char text[kOdbLogEntryMax + 1];
    if (*value)
        std::snprintf(text, sizeof text, "%s \"%.40s\": %s", where, value, what);
    else
        std::snprintf(text, sizeof text, "%s: %s", where, what);
    report_error(text);
}

void OdbBlockFile::unknown_record(const OdbName& token)
{
    char text[kOdbLogEntryMax + 1];
    std::snprintf(text, sizeof text, "Unknown record type \"%s\"", token.c_str());
    report_error(text);
}

int odb_split_list(const char* text, int (*visit)(void* context, const char* begin, const char* end), void* context)
{
    if (!text || !*text)
        return 0;
    int count = 0;
    const char* begin = text;
    for (;;) {
        const char* end = std::strchr(begin, ';');
        if (!end)
            end = begin + std::strlen(begin);
        ++count;
        if (visit && !visit(context, begin, end))
            return count;
        if (!*end)
            return count;
        begin = end + 1;
    }
}
