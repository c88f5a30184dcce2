// ODB++ EDA data files: the input is read as a step's eda/data (layer
// table, properties, nets with subnets and feature references, packages
// with pins and outlines, feature groups, in any order) from an exactly
// sized copy, so that a read past the end of the text is caught; the
// index tables must match the lists; the file is cloned and written back
// (to /dev/null) and the copy linked to a one-layer step.
#include <cstdint>
#include <memory>
#include <vector>

#include "odb/odb_eda.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> bytes(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    OdbEdaData eda;
    OdbErrorLog log;
    OdbRecordFile reader(&eda);
    reader.open_buffer(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()), "fuzz");
    reader.set_log(&log);
    reader.read_contents();
    reader.close();
    if (long(eda.net_index.size()) != eda.nets.count() || long(eda.package_index.size()) != eda.packages.count())
        __builtin_trap();
    std::unique_ptr<OdbRecord> copy(eda.Clone());
    OdbRecordFile writer(copy ? copy.get() : &eda);
    odb_write_file(&writer, "/dev/null");
    OdbRecordList layers;
    auto* layer = new OdbEdaStepLayer;
    layer->name.assign("top");
    layers.Add(layer);
    eda.link_to_step(layers);
    for (long i = 0; i < eda.layer_table.count(); ++i)
        if (eda.layer_at(i) && eda.layer_at(i) != layer)
            __builtin_trap();
    eda.complete_packages();
    OdbRecordFile completed(&eda);
    odb_write_file(&completed, "/dev/null");
    return 0;
}
