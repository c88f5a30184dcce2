// The job context every file of an exchange goes through (the path being
// read or written, the temporary directory, the status line, the error
// boxes and the user's cancel), the translator base of the objects that
// stand for a directory of the tree, and the directory services they use.
#pragma once

#include <cstdint>

#include "odb/odb_layermap.h"
#include "odb/odb_text.h"

struct AppState;
class OdbAttrList;

constexpr int kOdbPathMax = 4096;
constexpr char kOdbSeparator = '/';
// status texts longer than this lose leading directories of their path
constexpr int kOdbStatusMax = 79;

// push modes
constexpr int kOdbPushOnly = 0;
constexpr int kOdbPushDeleteFile = 1;  // a file already at the path is deleted
constexpr int kOdbPushMakeDir = 2;     // the directory is made when missing

class OdbJobContext : public OdbNode {
public:
    OdbJobContext() = default;
    OdbJobContext(const OdbJobContext&) = delete;

    // empties the paths, the flags and the log
    void clear();
    // Appends the separator and name to the current path. A failed mode 2
    // reports "Problem creating directory %s" and leaves the path as it was.
    int push(const char* name, int mode);
    void pop();
    // the current path is an existing file or directory
    bool exists() const;
    // The message (format with the current path, then arg when given) in an
    // OK/Cancel box with the exchange's title; Cancel sets the cancelled
    // flag. 1 when not cancelled.
    int report(const char* format, const char* arg = nullptr);
    const char* title() const { return export_flag ? "EXPORT ODB++" : "IMPORT ODB++"; }
    // "title: message" on the status line, the message formatted with the
    // root path (use_root) or the current one
    void status(const char* format, bool use_root = false);
    int save_file(OdbRecordFile* file);
    int read_file(OdbRecordFile* file, bool mandatory);
    // the record as the file name under the current path: a block file when
    // the record is a block, a line file otherwise
    int write_record_file(OdbRecord* root, const char* name, int mode);
    int read_record_file(OdbRecord* root, const char* name, int mode, bool mandatory);
    // Copies the font file source to destination (refused when it exists
    // and fail_if_exists is set); a failure is reported in an OK/Cancel box
    // ("Could not copy the required font file ...") and gives 0.
    int copy_font(const char* source, const char* destination, bool fail_if_exists);
    // The record from the file name under the current path, optional: when
    // the file is missing, a ".z" or ".zip" sibling is decompressed into the
    // temporary path and that copy read (and deleted afterwards).
    int open_compressed(OdbRecord* root, const char* name);
    // reads and writes go below the temporary path until switched back
    void use_temp_path() { current = &temp_path; }
    void use_root_path() { current = &root_path; }

    AppState* app = nullptr;
    OdbErrorLog log;
    OdbName root_path{kOdbPathMax};
    OdbName temp_path{kOdbPathMax};
    OdbName* current = &root_path;
    std::uint8_t export_flag = 0;
    std::uint8_t compress_flag = 0;
    std::uint8_t cancelled = 0;
    OdbLayerMapList layer_map;
};

// The status-line text: "title: message", where the message is format with
// path; when that passes kOdbStatusMax characters, leading directories of
// the path are dropped and ".../" put in front. out holds size bytes.
void odb_status_text(const char* title, const char* format, const char* path, char* out, int size);

// Removes a directory tree without following links (a link is removed as
// the entry it is). The system temporary directory itself is only emptied.
// 1 when everything went.
int remove_tree(const char* directory);
// A new private directory (mode 0700) "ODBTemp" plus a unique ending under
// the TEMP variable, else the working directory; its path into out. 0 when
// it cannot be made.
int odb_make_temp_dir(OdbName* out);

// The base of every object that stands for a directory of the tree (job,
// step, layer, symbol, wheel): its name, and the context its paths and
// files go through.
class OdbTranslator : public OdbNode {
public:
    explicit OdbTranslator(OdbJobContext* context = nullptr) : context(context) {}
    OdbNode* CloneNode() const override { return nullptr; }  // never copied
    const char* NodeName() const override { return name.c_str(); }
    virtual void Clear() { name.clear(); }
    virtual int Write() = 0;
    virtual int Read() = 0;
    // the object's attribute list, null for none
    virtual OdbAttrList* Attributes() { return nullptr; }
    // one attribute assignment ("name=value") for that list; 0 without one
    virtual int AddAttribute(const char* text);

    int push_own(int mode) { return context->push(name.c_str(), mode); }
    int push(const char* child, int mode) { return context->push(child, mode); }
    void pop() { context->pop(); }
    bool exists() const { return context->exists(); }
    int report(const char* format, const char* arg = nullptr) { return context->report(format, arg); }
    void status(const char* format) { context->status(format); }
    int save_file(OdbRecordFile* file) { return context->save_file(file); }
    int read_file(OdbRecordFile* file, bool mandatory) { return context->read_file(file, mandatory); }

    OdbJobContext* context;
    OdbName name;
};
