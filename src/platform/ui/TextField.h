#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Object.h"
#include "platform/ui/TextMetrics.h"

namespace platform::ui {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };
// both: the size follows the text, unwrapped; height: the width stays and the height follows
// the wrapped text; none and shrink: the size stays as set.
enum class AutoSize { None, Both, Height, Shrink };

// A text on screen. With template variables on, "{name=default}" markers in the text it is given
// show the variable's value (or the default until one is set). Its size follows TextMetrics.
// Main thread only.
class TextField : public Object {
public:
    static constexpr float kDefaultFontSize = 24.0f;

    TextField();

    // As shown: template markers filled in.
    const std::string& text() const { return m_Text; }
    // The text as given, markers included.
    const std::string& templateText() const { return m_Template; }
    void SetText(std::string text);

    // Empty: the toolkit's default font.
    const std::string& font() const { return m_Font; }
    void SetFont(std::string font);
    // The font the text is drawn with, as resolved when the font was set or ApplyFormat ran.
    const std::string& ResolvedFont() const { return m_ResolvedFont; }
    // Resolves the font again (after the default font changed).
    void ApplyFormat();

    float fontSize() const { return m_FontSize; }
    void SetFontSize(float size);
    // 0xRRGGBB.
    uint32_t color() const { return m_Color; }
    void SetColor(uint32_t rgb) { m_Color = rgb; }
    TextAlign align() const { return m_Align; }
    void SetAlign(TextAlign align) { m_Align = align; }
    TextVAlign valign() const { return m_VAlign; }
    void SetVAlign(TextVAlign valign) { m_VAlign = valign; }
    AutoSize autoSize() const { return m_AutoSize; }
    void SetAutoSize(AutoSize autoSize);
    bool singleLine() const { return m_SingleLine; }
    void SetSingleLine(bool singleLine);
    float leading() const { return m_Leading; }
    void SetLeading(float leading);

    bool templateVars() const { return m_TemplateVars; }
    void SetTemplateVars(bool on);
    // Shows the value at once wherever the text has the variable's marker.
    void SetVar(const std::string& name, std::string value);
    // Null until set.
    const std::string* Var(const std::string& name) const;

    // The lines as laid out and the room the text itself takes (not the field's size).
    const std::vector<std::string>& lines() const { return m_Layout.lines; }
    float textWidth() const { return m_Layout.width; }
    float textHeight() const { return m_Layout.height; }

    const char* KindName() const override { return "text"; }

protected:
    // Rich text measures its runs instead.
    virtual TextLayout Measure(std::optional<float> wrapWidth) const;
    // After the shown text changed.
    virtual void OnTextChanged() {}
    void OnSizeChanged() override;
    void Relayout();

private:
    void Render();

    std::string m_Template;
    std::string m_Text;
    std::string m_Font;
    std::string m_ResolvedFont;
    float m_FontSize = kDefaultFontSize;
    uint32_t m_Color = 0x000000;
    TextAlign m_Align = TextAlign::Left;
    TextVAlign m_VAlign = TextVAlign::Top;
    AutoSize m_AutoSize = AutoSize::None;
    bool m_SingleLine = false;
    float m_Leading = TextMetrics::kDefaultLeading;
    bool m_TemplateVars = false;
    // In the order they were first set.
    std::vector<std::pair<std::string, std::string>> m_Vars;
    TextLayout m_Layout;
    bool m_InLayout = false;
};

}  // namespace platform::ui
