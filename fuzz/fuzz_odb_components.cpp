// ODB++ components, fonts and notes files: the input is read as each of
// the three from an exactly sized copy, so that a read past the end of the
// text is caught; what was read is cloned and written back (to /dev/null).
#include <cstdint>
#include <memory>
#include <vector>

#include "odb/odb_components.h"
#include "odb/odb_font.h"
#include "odb/odb_notes.h"

namespace {

void fuzz_odb_cad_round(OdbFile* root, const std::vector<char>& bytes)
{
    OdbErrorLog log;
    OdbRecordFile reader(root);
    reader.open_buffer(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()), "fuzz");
    reader.set_log(&log);
    reader.read_contents();
    reader.close();
    std::unique_ptr<OdbRecord> copy(root->Clone());
    OdbRecordFile writer(copy ? copy.get() : root);
    odb_write_file(&writer, "/dev/null");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> bytes(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    OdbComponentsFile components;
    fuzz_odb_cad_round(&components, bytes);
    // the numbered components are the list's, in its order
    OdbListIter iter(&components.components);
    for (long n = 0; n < components.components.count(); ++n)
        if (components.ComponentAt(n) != iter.Next())
            __builtin_trap();
    OdbFontFile font;
    fuzz_odb_cad_round(&font, bytes);
    OdbNotesFile notes;
    fuzz_odb_cad_round(&notes, bytes);
    return 0;
}
