// dexlo add's answers to the questions of one volume's read, from its options: an
// unlabelled volume takes the next free generated label; a clash updates the volume
// with --update, else the new one takes the next generated label, and a note says so.
#pragma once

#include <string>

#include "reader/volume_questions.h"

class AddAnswers final : public VolumeQuestions {
public:
    AddAnswers(ReaderState& reader, bool update) : reader_(reader), update_(update) {}

    VolumeLabel NewLabel(CatalogNode* volume, const VolumeLabel& current) override;
    ClashAnswer Clash(const CatalogNode*) override { return update_ ? ClashAnswer::Update : ClashAnswer::Relabel; }

    // The relabel on a clash, UTF-8 (empty: none).
    const std::string& Note() const { return note_; }

private:
    ReaderState& reader_;
    bool update_;
    std::string note_;
};

// A label as stderr shows it: UTF-8, without the catalog's colon.
std::string ShownLabel(std::string_view label);
