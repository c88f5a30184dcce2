// The translators of the job's symbols and wheels directories: a user
// symbol (attributes and features) and an aperture wheel (attributes and
// the D-code of each symbol).
#pragma once

#include <cstdint>

#include "odb/odb_attr.h"
#include "odb/odb_context.h"
#include "odb/odb_features.h"
#include "odb/odb_profile.h"

struct ApertureTable;
struct CapRec;
class OdbSymbolCache;
class OdbTransform;

class OdbSymbol : public OdbTranslator {
public:
    using OdbTranslator::OdbTranslator;
    void Clear() override;
    // symbols/<name>: attrlist (when not empty), features (when not empty)
    int Write() override;
    // both files optional
    int Read() override;
    OdbAttrList* Attributes() override { return &attributes; }
    // A new custom aperture of the design named after name (cut to 31
    // characters, made unique among the design's custom apertures) whose
    // geometry is the symbol's features, moved by the transform when one is
    // given; features naming other symbols find them through the cache.
    // Null when it cannot be made or the symbol is already being made (a
    // symbol that contains itself, logged).
    CapRec* make_cap(OdbSymbolCache* symbols, const char* cap_name, const OdbTransform* transform);
    // the symbol's own custom aperture, made on the first call
    CapRec* cap(OdbSymbolCache* symbols);
    // The features of the aperture at aperture_index: its engine outline,
    // turned back by its rotation when unrotate is set. 0 when it has none.
    int export_aperture(AppState* app, int unrotate);

    OdbAttrList attributes;
    OdbFeaturesFile features;
    CapRec* converted = nullptr;
    class OdbFontFile* font = nullptr;  // the job's standard font (texts)
    std::int32_t aperture_index = -1;  // the table entry exported from; -1 on import
    std::uint8_t converting = 0;
};

class OdbWheel : public OdbTranslator {
public:
    using OdbTranslator::OdbTranslator;
    void Clear() override;
    // wheels/<name>: attrlist (when not empty), dcodes
    int Write() override;
    int write_dcodes();
    // both files optional
    int Read() override;
    OdbAttrList* Attributes() override { return &attributes; }
    // tells the symbol mapping the D-code each symbol carries
    int convert(OdbSymbolCache* symbols);
    // One code per standard aperture of the table, in table order (custom
    // apertures and entries without a symbol name left out), sizes in mils
    // or with metric in millimetres; then the dcodes file is written. 0
    // when memory ran out or the file could not be written.
    int from_aperture_table(ApertureTable* table, int metric);

    OdbAttrList attributes;
    OdbWheelFile dcodes;
};
