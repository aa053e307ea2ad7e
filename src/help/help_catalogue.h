#pragma once
// The help catalogue: 80 topic texts reached through 100 listed keys (and one hidden alias). The
// texts live in a document that a writer edits without touching code (built into the program as a
// resource); this is its reader, the key list and the lookup.
//
// Document form: a topic starts with a line "@@ key | alias | ..."; an alias written "!key" answers
// look-ups but is not listed. The lines up to the next "@@" are the text: lines are joined with CR LF,
// trailing empty lines are dropped, and a line holding only "~" stands for an empty last line, so a
// text can end with line breaks. Lines starting with "#" before the first topic are comments.

#include <string>
#include <string_view>
#include <vector>

#include "core/text/letters.h"

namespace vl::help {

struct HelpTopic {
    std::vector<std::string> keys; // as written, with diacritics; keys[0] is the topic's own key
    std::vector<bool> hidden;      // per key: answers look-ups but is not listed
    std::string text;              // CR LF line ends
};

// A key with its š, č and ž taken from the letter variables (plain-letters mode gives s, c, z).
std::string ComposeKey(std::string_view key, const text::Letters& letters);

class HelpCatalogue {
  public:
    static HelpCatalogue Parse(std::string_view document);

    // The listed keys in the catalogue's order, composed with the letter variables.
    std::vector<std::string> ListHelpTopicKeys(const text::Letters& letters) const;
    // The topic text of a key (compared exactly, letter case included, after composing), or "".
    std::string GetHelpTopicText(std::string_view key, const text::Letters& letters) const;

    const std::vector<HelpTopic>& topics() const { return topics_; }
    // The listed keys in the document's order of listing (see kListOrder in the .cpp).
    static const std::vector<std::string>& ListOrder();

  private:
    std::vector<HelpTopic> topics_;
};

// The search pass of the help window: the keys of `keys` whose topic text contains `word`, letter
// case disregarded (letters with and without diacritics differ), in their order.
std::vector<std::string> FilterHelpKeys(const HelpCatalogue& catalogue, const std::vector<std::string>& keys,
                                        std::string_view word, const text::Letters& letters);
// Position (in bytes) of the first case-insensitive occurrence of `word` in `text`, or npos.
std::size_t FindNoCase(std::string_view text, std::string_view word);

} // namespace vl::help
