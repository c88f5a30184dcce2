// ODB++ line files: the input is read as a netlist (header, net name table,
// points) and then scanned field by field, quoted texts included, with the
// token and separator sets of a features file. Both read from an exactly
// sized copy, so a read past the end of the mapped text is caught.
#include <cstdint>
#include <cstring>
#include <vector>

#include "odb/odb_netlist.h"

namespace {

// Every line's fields and quoted texts, with a features file's sets.
class FuzzOdbScan : public OdbCloneable<FuzzOdbScan, OdbFile> {
public:
    void Clear() override {}
    int Write(OdbRecordFile*) override { return 1; }
    const char* TokenChars() const override { return "$@&;="; }
    const char* Separators() const override { return " ,"; }
    int Read(OdbRecordFile* file, OdbName* token) override
    {
        for (bool quoted = false; !token->empty() || !file->at_end(); quoted = !quoted) {
            OdbName text;
            if (quoted)
                file->read_quoted_text(&text);
            std::uint8_t flag = 0;
            long n = 0;
            double x = 0;
            file->get_flag(&flag, 'Y', 'N');
            file->get_long_field(&n);
            file->get_real_field(&x);
            file->read_rest(&text);
            if (!file->read_record_name(token))
                break;
        }
        return 1;
    }
};

template <class Root>
void fuzz_odb_read(const std::vector<char>& bytes)
{
    Root root;
    OdbErrorLog log;
    OdbRecordFile file(&root);
    file.open_buffer(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()), "fuzz");
    file.set_log(&log);
    file.read_contents();
    file.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> bytes(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    fuzz_odb_read<OdbNetlistFile>(bytes);
    fuzz_odb_read<FuzzOdbScan>(bytes);
    return 0;
}
