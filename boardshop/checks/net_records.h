// The net record and the node of a net's pin-reference list. Other
// subsystems reach the fields through the net operations of checks.h; this
// header is for the code of this subsystem and its tests.
#pragma once

#include <cstdint>

struct ListHead;
struct CompPin;
struct Component;

constexpr int kNetNameBytes = 16;        // 15 characters and the terminator
constexpr std::uint8_t kNetHighlight = 0x80;  // bit 7 of the flag byte

// One net of the design, owned by the design's net list. Every member
// list head exists for the whole life of the net.
struct NetRec {
    char name[kNetNameBytes];
    ListHead* items;        // counted; Items linked through their prev/next
    ListHead* pads;         // counted; PadNodes linked through their next
    ListHead* vias;         // counted; Vias linked through their next
    ListHead* pin_refs;     // {first, last} of PinRefNodes
    ListHead* attributes;   // {first, last} of AttrRecs; null while undone
    NetRec* next;           // next net of the list
    std::uint8_t flags;     // bit 7 highlight and written mark
    ListHead* test_points;  // {first, last}; test points linked through their next
    // Where the net stands, so that removal need not walk the list: the
    // list that holds it (null once out) and the net before it there. Both
    // are hints: they are checked against the list before use.
    NetRec* prev;
    ListHead* owner;
};

// A node of a net's pin-reference list.
struct PinRefNode {
    CompPin* pin;
    Component* component;  // the placed component (or footprint) that holds the pin
    PinRefNode* next;
};
