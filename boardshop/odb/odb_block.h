// Structured block files of ODB++ (matrix, step header, attribute files,
// drill tools): assignments "KEY=value" grouped in "NAME {" ... "}" blocks.
// The reader is a small state machine over tokens; the writer indents four
// blanks per level and leaves an empty line after each block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "odb/odb_text.h"

class OdbBlockFile;

// A record read and written as part of a block file.
class OdbBlockRecord : public OdbRecord {
public:
    bool IsBlock() const override { return true; }
    int Write(OdbRecordFile* file) override;
    // block records have no line form
    int Read(OdbRecordFile*, OdbName*) override { return 0; }
    // writes the record's assignments (and blocks) through the file's writer
    virtual int WriteBlock(OdbBlockFile* file) = 0;
    // stores one assignment; 1 when it was accepted
    virtual int ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value) = 0;
    // the keys (keyword numbers, 0 ending the list) a block of the record
    // must assign; a block closed without one of them is an error
    virtual const int* RequiredKeys() const { return nullptr; }
};

// The record that stands for a whole block file.
class OdbBlockRoot : public OdbBlockRecord {
public:
    // the record that receives the block named keyword (itself for an empty
    // keyword), null when it is not one of its blocks
    virtual OdbBlockRecord* OpenChild(OdbBlockFile* file, const OdbName& keyword) = 0;
};

class OdbBlockFile : public OdbRecordFile {
public:
    explicit OdbBlockFile(OdbBlockRoot* root) : OdbRecordFile(root), block_root_(root) {}
    int read_contents() override;
    OdbBlockRecord* open_child(const OdbName& keyword) { return block_root_->OpenChild(this, keyword); }

    // writer
    void begin_block(int keyword);
    void end_block();
    void blank_line();
    void put_text(const char* key, const char* text);
    void put_text(int keyword, const char* text) { put_text(odb_keyword(keyword), text); }
    void put_text(int keyword, const OdbName& text) { put_text(odb_keyword(keyword), text.c_str()); }
    void put_long(const char* key, long value);
    void put_long(int keyword, long value) { put_long(odb_keyword(keyword), value); }
    void put_short(int keyword, int value);
    void put_real(const char* key, double value);
    void put_real(int keyword, double value) { put_real(odb_keyword(keyword), value); }

    // value readers of assignments; failures are reported with the line
    int get_text(const OdbName& value, OdbName* text);
    int get_short(const OdbName& value, std::int16_t* out);
    int get_int(const OdbName& value, std::int32_t* out);
    int get_long(const OdbName& value, long* out);
    int get_real(const OdbName& value, double* out);
    // a coordinate or size in inches that must fit the database once converted
    int get_coord(const OdbName& value, double* inches);
    // a size or tolerance in mils (a drill tool's) that must fit the database
    int get_mils(const OdbName& value, double* mils);
    // "Unknown record type \"%s\""
    void unknown_record(const OdbName& token);
    // A fault at the assignment being read: "BLOCK record: key KEY "value":
    // what" (the block left out at the top level); the plain text outside
    // an assignment.
    void report_value_error(const char* what);

    int depth() const { return depth_; }
    int state() const { return state_; }

private:
    enum State { kExpectName = 1, kExpectAssignOrOpen, kExpectValue, kInBlock, kSkipping, kFinished };
    int read_token();
    int open_block(const OdbName& keyword);
    void close_block();
    OdbBlockRecord* innermost() const;
    int after_statement() const { return depth_ > 0 ? kInBlock : kExpectName; }
    void indent();
    void check_required(const OdbBlockRecord* record);

    OdbBlockRoot* block_root_;
    OdbName tokens_[2] = {OdbName(kOdbTokenMax), OdbName(kOdbTokenMax)};
    OdbName* current_ = &tokens_[0];
    OdbName* previous_ = &tokens_[1];
    OdbRecordList stack_;  // OdbPtrNode per open block; nodes are reused
    OdbPtrNode* top_ = nullptr;
    std::int32_t depth_ = -1;
    std::int32_t skip_depth_ = 0;
    std::int32_t state_ = kExpectName;
    // per open block (the root first): its keyword and the keys it assigned
    std::vector<std::string> block_names_;
    std::vector<std::vector<int>> block_keys_;
    const OdbName* key_ = nullptr;    // the assignment being read, if any
    const OdbName* value_ = nullptr;
};

// ";"-separated items of a value; an empty value has none. Calls visit for
// each item (begin, end) until it answers 0; returns the number of items.
int odb_split_list(const char* text, int (*visit)(void* context, const char* begin, const char* end), void* context);
