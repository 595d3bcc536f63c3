// The dialogs of the Update screen around the reading of one volume.
#pragma once

#include <string_view>

#include "platform/base/pstring.h"
#include "reader/reader.h"

// Reads the volume in source (a drive letter, or "*" for a path asked for) into the
// catalog with the reading box, the label prompt and the clash question; shown is the
// volume's name for the screen, or "<no label>".
void ReadOneVolume(ReaderState& reader, const Str80& source, Str80& shown);
// Asks for a new label for volume, whose label is current, writes it to the disk
// when the user wants, and names volume after it. The new label, or none when the
// user gave up or typed one that is not valid.
VolumeLabel LabelPrompt(ReaderState& reader, CatalogNode* volume, const VolumeLabel& current);
// Writes label to the disk with the "Writing label" line, and shows a failure.
void ShowLabelWrite(const ColorSet& colors, std::string_view label);
