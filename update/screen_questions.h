// The questions of one volume's read as the Update screen asks them: the label
// prompt, and the "already exists." question with its U and L.
#pragma once

#include "platform/base/pstring.h"
#include "reader/volume_questions.h"

class ScreenQuestions final : public VolumeQuestions {
public:
    // source: the drive the question names.
    ScreenQuestions(ReaderState& reader, const Str80& source) : reader_(reader), source_(source) {}

    VolumeLabel NewLabel(CatalogNode* volume, const VolumeLabel& current) override;
    ClashAnswer Clash(const CatalogNode* volume) override;

private:
    ReaderState& reader_;
    const Str80& source_;
};
