/*
 * Turns a given text into the shown text and its line layout, and fits the field's size to it
 * where the auto size mode asks for that. Changes to the text or its variables go through Render,
 * which fills in the markers, then Relayout, then the OnTextChanged hook; changes to size, leading
 * or wrapping need only Relayout. The given text is kept apart from the shown one so that markers
 * can be filled in again whenever a variable changes.
 */
#include "platform/ui/TextField.h"

#include <algorithm>

#include "platform/ui/Toolkit.h"

namespace platform::ui {

TextField::TextField() {
    ApplyFormat();
    // During construction the virtual Measure resolves to this class's version, not to an
    // override.
    Relayout();
}

void TextField::SetText(std::string text) {
    m_Template = std::move(text);
    Render();
}

void TextField::SetFont(std::string font) {
    m_Font = std::move(font);
    ApplyFormat();
}

void TextField::ApplyFormat() {
    if (!m_Font.empty()) {
        m_ResolvedFont = m_Font;
        return;
    }
    // There may be no toolkit yet; the name then stays empty until ApplyFormat runs again.
    Toolkit* toolkit = Toolkit::Inst();
    m_ResolvedFont = toolkit != nullptr ? toolkit->GetFonts().DefaultName() : std::string();
}

void TextField::SetFontSize(float size) {
    m_FontSize = size;
    Relayout();
}

void TextField::SetAutoSize(AutoSize autoSize) {
    m_AutoSize = autoSize;
    Relayout();
}

void TextField::SetSingleLine(bool singleLine) {
    m_SingleLine = singleLine;
    Relayout();
}

void TextField::SetLeading(float leading) {
    m_Leading = leading;
    Relayout();
}

void TextField::SetTemplateVars(bool on) {
    m_TemplateVars = on;
    Render();
}

void TextField::SetVar(const std::string& name, std::string value) {
    auto it = std::find_if(m_Vars.begin(), m_Vars.end(),
                           [&](const auto& var) { return var.first == name; });
    if (it == m_Vars.end()) {
        m_Vars.emplace_back(name, std::move(value));
    } else {
        it->second = std::move(value);
    }
    Render();
}

const std::string* TextField::Var(const std::string& name) const {
    auto it = std::find_if(m_Vars.begin(), m_Vars.end(),
                           [&](const auto& var) { return var.first == name; });
    return it == m_Vars.end() ? nullptr : &it->second;
}

void TextField::Render() {
    if (!m_TemplateVars) {
        m_Text = m_Template;
    } else {
        std::string out;
        size_t pos = 0;
        while (pos < m_Template.size()) {
            const size_t open = m_Template.find('{', pos);
            if (open == std::string::npos) {
                out.append(m_Template, pos);
                break;
            }
            out.append(m_Template, pos, open - pos);
            const size_t close = m_Template.find_first_of("{}", open + 1);
            // In "{a{b}" the first brace is written as text and the scan resumes at "a", so "{b}"
            // is still found as a marker.
            if (close == std::string::npos || m_Template[close] == '{') {
                // No marker: the brace is text.
                out.push_back('{');
                pos = open + 1;
                continue;
            }
            const std::string inside = m_Template.substr(open + 1, close - open - 1);
            // Only the first equals sign splits: "{u=a=b}" has the default "a=b".
            const size_t equals = inside.find('=');
            const std::string name = inside.substr(0, equals);
            if (name.empty()) {
                out.push_back('{');
                pos = open + 1;
                continue;
            }
            // Values are copied without being scanned for markers. A variable set to an empty
            // string still beats the default, and a marker with neither value nor default
            // vanishes.
            if (const std::string* value = Var(name)) {
                out += *value;
            } else if (equals != std::string::npos) {
                out += inside.substr(equals + 1);
            }
            pos = close + 1;
        }
        m_Text = std::move(out);
    }
    Relayout();
    OnTextChanged();
}

TextLayout TextField::Measure(std::optional<float> wrapWidth) const {
    return TextMetrics::Layout(m_Text, m_FontSize, m_Leading, wrapWidth);
}

void TextField::OnSizeChanged() {
    Object::OnSizeChanged();
    // Stops the size set by Relayout from starting another one.
    if (!m_InLayout) {
        Relayout();
    }
}

void TextField::Relayout() {
    // With no wrap width, the text breaks only where the layout itself breaks it.
    const bool wraps = m_AutoSize != AutoSize::Both && !m_SingleLine;
    m_Layout = Measure(wraps ? std::optional<float>(width()) : std::nullopt);
    m_InLayout = true;
    if (m_AutoSize == AutoSize::Both) {
        SetSize(m_Layout.width, m_Layout.height);
    } else if (m_AutoSize == AutoSize::Height) {
        SetHeight(m_Layout.height);
    }
    m_InLayout = false;
}

}  // namespace platform::ui
