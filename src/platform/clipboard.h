/*
 * An interface for reading and replacing the clipboard's text, with an in-memory version that
 * keeps the text in its own string.
 */
#pragma once
#include <string>

namespace vl {

// The system clipboard's text (UTF-8).
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

class MemoryClipboard : public Clipboard {
public:
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

} // namespace vl
