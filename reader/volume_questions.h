// The questions the reading of one volume asks its caller: a label for a volume
// without one, and what to do when the catalog holds the volume's name already. The
// Update screen asks the user; dexlo add answers from its options.
#pragma once

#include <optional>
#include <string_view>

#include "reader/reader.h"

struct CatalogNode;

enum class ClashAnswer { Update, Relabel, GiveUp };

struct VolumeQuestions {
    virtual ~VolumeQuestions() = default;
    // A new label for volume, whose label is current (none: it has none); names volume
    // after it. None when the caller gives up.
    virtual VolumeLabel NewLabel(CatalogNode* volume, const VolumeLabel& current) = 0;
    // volume's name is in the catalog already: update that volume, or relabel this one.
    virtual ClashAnswer Clash(const CatalogNode* volume) = 0;
};

// Puts volume, just read with label, into the catalog: asks for a label when it has
// none, settles a clash of names, takes the descriptions under descriptionsRoot when
// one is given and prefixes the paths. False when the caller gave up or memory ran
// out: volume is then the caller's to delete. label ends as the volume's own.
bool PlaceVolume(ReaderState& reader, CatalogNode* volume, VolumeLabel& label, VolumeQuestions& questions,
                 std::optional<std::string_view> descriptionsRoot);
