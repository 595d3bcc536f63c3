// The composition of canonical normalisation (NFC) for the Latin letters with one
// accent: a base letter followed by a combining mark (as macOS stores names) becomes
// the one precomposed letter, so that é reaches CP437 as é and not as e and a mark.
#pragma once

namespace plat {

// The precomposed letter of base followed by mark; 0 when the pair has none here.
char32_t ComposeLatin(char32_t base, char32_t mark);

}  // namespace plat
