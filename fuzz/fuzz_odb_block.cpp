// ODB++ block files: the input is read as each kind of block file (matrix,
// step header, drill tools, attribute definitions, attribute list with a
// small dictionary) from an exactly sized copy, so that a read past the end
// of the text is caught; what was read is written back (to /dev/null).
#include <cstdint>
#include <vector>

#include "odb/odb_attr.h"
#include "odb/odb_matrix.h"
#include "odb/odb_stephdr.h"
#include "odb/odb_tools.h"

namespace {

const char kFuzzOdbDefinitions[] =
    "BOOLEAN {\n NAME=.smd\n}\nOPTION {\n NAME=.pad_usage\n OPTIONS=a;b;c\n}\n"
    "INTEGER {\n NAME=count\n}\nFLOAT {\n NAME=.size\n}\nTEXT {\n NAME=note\n}\n";

int fuzz_odb_read(OdbBlockRoot* root, const char* data, long size)
{
    OdbErrorLog log;
    OdbBlockFile file(root);
    file.open_buffer(data, size, "fuzz");
    file.set_log(&log);
    const int ok = file.read_contents();
    file.close();
    return ok;
}

// the writer runs over what was read; its text is not kept
void fuzz_odb_write(OdbBlockRoot* root)
{
    OdbBlockFile file(root);
    odb_write_file(&file, "/dev/null");
}

template <class Root>
void fuzz_odb_kind(const std::vector<char>& bytes)
{
    Root root;
    fuzz_odb_read(&root, bytes.empty() ? nullptr : bytes.data(), long(bytes.size()));
    fuzz_odb_write(&root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> bytes(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    fuzz_odb_kind<OdbMatrixFile>(bytes);
    fuzz_odb_kind<OdbStepHeader>(bytes);
    fuzz_odb_kind<OdbToolsFile>(bytes);
    fuzz_odb_kind<OdbAttrDefFile>(bytes);
    OdbAttrDictionary dictionary;
    const std::vector<char> defs(kFuzzOdbDefinitions, kFuzzOdbDefinitions + sizeof kFuzzOdbDefinitions - 1);
    fuzz_odb_read(&dictionary.system_defs, defs.data(), long(defs.size()));
    const std::vector<char> user(defs);
    fuzz_odb_read(&dictionary.user_defs, user.data(), long(user.size()));
    odb_set_attr_dictionary(&dictionary);
    fuzz_odb_kind<OdbAttrList>(bytes);
    odb_set_attr_dictionary(nullptr);
    return 0;
}
