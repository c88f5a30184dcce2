// Rout layers into NC mill paths: each line, pad, arc and drawn-fill
// surface of the layer becomes a rout node (a polygon-engine line with the
// feature's rout attributes), consecutive nodes that continue each other
// are joined, and every node becomes one mill path per placement.
#pragma once

#include <cstdint>

#include "odb/odb_features.h"

class PEGeom;

class OdbRoutNode : public OdbNode {
public:
    OdbRoutNode() = default;
    // the copy owns a copy of the geometry
    OdbRoutNode(const OdbRoutNode& other);
    ~OdbRoutNode() override;
    OdbNode* CloneNode() const override { return new OdbRoutNode(*this); }

    std::int32_t aperture = -1;
    std::int32_t comp = 0;  // .comp option index
    std::int32_t feed = 0, speed = 0, chain = 0, flag = 0;  // .feed .speed .rout_chain .rout_flag
    PEGeom* geometry = nullptr;  // owned line
};

// A node with an empty line and the feature's rout attributes; null when
// memory runs out.
OdbRoutNode* NewRoutNode(const OdbFeature* feature);
// The rout layer's features as mill paths on the NC data layer, once per
// placement of target. 0 when something could not be made.
int MakeMillPaths(const OdbImportTarget& target, OdbFeaturesFile* features, LayerRec* nc_layer);
