/*
 * Reads and writes a title, an icon and a title colour through children found by name on each
 * call. Setters keep a copy in the label and pass the value on; getters prefer the child, so text
 * written straight to the child wins over the copy.
 */
#include "platform/ui/Label.h"

#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

namespace platform::ui {

bool SetChildText(Component& holder, std::string_view child, const std::string& text) {
    // A missing child and a child of another kind both end as null here.
    auto* field = dynamic_cast<TextField*>(holder.GetChild(child));
    if (field == nullptr) {
        return false;
    }
    field->SetText(text);
    return true;
}

// The reference points into the child or into this label, so it lasts no longer than its owner.
const std::string& Label::title() const {
    if (auto* field = dynamic_cast<const TextField*>(GetChild("title"))) {
        return field->text();
    }
    return m_Title;
}

void Label::SetTitle(std::string title) {
    m_Title = std::move(title);
    SetChildText(*this, "title", m_Title);
}

const std::string& Label::icon() const {
    if (auto* loader = dynamic_cast<const Loader*>(GetChild("icon"))) {
        return loader->url();
    }
    return m_Icon;
}

void Label::SetIcon(std::string url) {
    m_Icon = std::move(url);
    if (auto* loader = dynamic_cast<Loader*>(GetChild("icon"))) {
        loader->SetURL(m_Icon);
    }
}

uint32_t Label::titleColor() const {
    if (auto* field = dynamic_cast<const TextField*>(GetChild("title"))) {
        return field->color();
    }
    return m_TitleColor;
}

void Label::SetTitleColor(uint32_t rgb) {
    m_TitleColor = rgb;
    if (auto* field = dynamic_cast<TextField*>(GetChild("title"))) {
        field->SetColor(rgb);
    }
}

}  // namespace platform::ui
