// ODB++ features files: the input is read as a layer's features file (name
// tables, lines, pads, arcs, surfaces with their contours, attributes
// resolved through a small dictionary) from an exactly sized copy, so that
// a read past the end of the text is caught; what was read is cloned,
// walked by number and written back (to /dev/null); then as a step's
// profile and as a wheel's dcodes file.
#include <cstdint>
#include <memory>
#include <vector>

#include "odb/odb_attr.h"
#include "odb/odb_features.h"
#include "odb/odb_profile.h"

namespace {

const char kFuzzOdbFeatDefinitions[] =
    "BOOLEAN {\n NAME=.smd\n}\nOPTION {\n NAME=.pad_usage\n OPTIONS=a;b;c\n}\n"
    "INTEGER {\n NAME=count\n}\nFLOAT {\n NAME=.size\n}\nTEXT {\n NAME=.string\n}\n";

int fuzz_odb_feat_read(OdbRecordFile* file, const std::vector<char>& bytes)
{
    OdbErrorLog log;
    file->open_buffer(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()), "fuzz");
    file->set_log(&log);
    const int ok = file->read_contents();
    file->close();
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> bytes(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    OdbAttrDictionary dictionary;
    const std::vector<char> defs(kFuzzOdbFeatDefinitions, kFuzzOdbFeatDefinitions + sizeof kFuzzOdbFeatDefinitions - 1);
    OdbBlockFile defs_file(&dictionary.system_defs);
    defs_file.open_buffer(defs.data(), long(defs.size()), "defs");
    defs_file.read_contents();
    defs_file.close();
    odb_set_attr_dictionary(&dictionary);

    OdbFeaturesFile features;
    OdbRecordFile reader(&features);
    fuzz_odb_feat_read(&reader, bytes);
    std::unique_ptr<OdbRecord> copy(features.Clone());
    // the numbered features are the list's, in its order
    if (features.FeatureCount() != features.features.count())
        __builtin_trap();
    OdbListIter iter(&features.features);
    for (long n = 0; n < features.FeatureCount(); ++n)
        if (features.FeatureAt(n) != iter.Next())
            __builtin_trap();
    OdbRecordFile writer(copy ? copy.get() : &features);
    odb_write_file(&writer, "/dev/null");
    odb_set_attr_dictionary(nullptr);

    // the same text as a step profile and as a wheel's dcodes
    OdbProfile profile;
    OdbRecordFile profile_reader(&profile);
    fuzz_odb_feat_read(&profile_reader, bytes);
    OdbRecordFile profile_writer(&profile);
    odb_write_file(&profile_writer, "/dev/null");
    OdbWheelFile wheel;
    OdbRecordFile wheel_reader(&wheel);
    fuzz_odb_feat_read(&wheel_reader, bytes);
    OdbRecordFile wheel_writer(&wheel);
    odb_write_file(&wheel_writer, "/dev/null");
    return 0;
}
