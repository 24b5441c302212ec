/*
 * Arranges rows in a column, a row or wrapping lines, and scrolls, selects and pools them. A plain
 * list has one child per item, placed by PlaceRows and moved by Relayout. A virtual list has rows
 * just for the items near the view: RefreshVirtual runs FillVirtual, which takes rows from the
 * pool, renders and measures them, and gives back those no longer needed. Looping lays three
 * copies of the items end to end and jumps back into the middle one. Both refresh paths share two
 * flags, so a call during a refresh asks for another pass instead of nesting.
 */
#include "platform/ui/List.h"

#include <algorithm>

namespace platform::ui {

namespace {
// A static inside a function is built on first use, so the factory can be set from other static
// initialisers.
List::RowFactory& DefaultRowFactory() {
    static List::RowFactory factory;
    return factory;
}

// Re-layouts that move the position start another pass; more than this means the content does
// not settle (it cannot, as each pass only measures rows not measured before), so stop.
constexpr int kMaxLayoutPasses = 16;
}  // namespace

List::List() {
    SetOpaque(true);
}

List::~List() = default;

void List::SetDefaultRowFactory(RowFactory factory) {
    DefaultRowFactory() = std::move(factory);
}

std::unique_ptr<Object> List::MakeRow(const std::string& url) {
    // The list's own factory goes before the shared one; with neither set, the row becomes an
    // empty component.
    const RowFactory& factory = m_RowFactory ? m_RowFactory : DefaultRowFactory();
    std::unique_ptr<Object> row = factory ? factory(url) : nullptr;
    // A URL naming nothing still gives the renderer a row to fill, so no index is skipped.
    return row != nullptr ? std::move(row) : std::make_unique<Component>();
}

// Takes the row pooled last. Rows disposed while they waited are dropped on the way, and an empty
// pool leads to a new row of the default item.
std::unique_ptr<Object> List::TakeFromPool() {
    while (!m_Pool.empty()) {
        std::unique_ptr<Object> row = std::move(m_Pool.back());
        m_Pool.pop_back();
        if (!row->IsDisposed()) {
            return row;
        }
    }
    return MakeRow(m_DefaultItem);
}

void List::ReturnToPool(Object* row) {
    if (std::unique_ptr<Object> owned = RemoveChild(row)) {
        m_Pool.push_back(std::move(owned));
    }
}

void List::Render(int index, Object* row) {
    if (itemRenderer) {
        itemRenderer(index, row);
    }
}

int List::numItems() const {
    return m_Virtual ? m_NumItems : numChildren();
}

void List::SetNumItems(int count) {
    count = std::max(0, count);
    // Rows a renderer disposes stay in memory until every row of this call is done.
    Object::DispatchScope dispatch;
    // Selection is kept by item index, so indexes past the new end go: with {1, 4} selected, a
    // count of 3 leaves {1}.
    std::erase_if(m_Selected, [count](int i) { return i >= count; });
    if (m_Virtual) {
        m_NumItems = count;
        // -1 marks an item not measured yet. Growing from 2 to 5 keeps the two known extents and
        // adds three marks.
        m_Extents.resize(count, -1.0f);
        // The items behind the rows may have changed: every row in view renders again.
        for (const VirtualRow& row : m_Rows) {
            if (Object* r = row.row.Get()) {
                ReturnToPool(r);
            }
        }
        m_Rows.clear();
        if (m_Loop) {
            if (ScrollPane* pane = scrollPane()) {
                // The first refresh measures rows and gives the pane its content length before the
                // position is set. Four items of 50 with a gap of 10 make a copy of 240, so the
                // view starts at 240, the first item of the middle copy.
                RefreshVirtual();
                const float copy = CopyLength();
                Vertical() ? pane->SetPosY(copy) : pane->SetPosX(copy);
            }
        }
        RefreshVirtual();
        return;
    }
    // Surplus rows leave from the end, so the remaining ones keep their indexes.
    while (numChildren() > count) {
        ReturnToPool(GetChildAt(numChildren() - 1));
    }
    while (numChildren() < count) {
        AddChild(TakeFromPool());
    }
    // Handles, since a renderer may dispose its row (or others).
    std::vector<ObjectRef<Object>> rows;
    for (int i = 0; i < numChildren(); ++i) {
        rows.push_back(GetChildAt(i)->Weak());
    }
    for (int i = 0; i < count; ++i) {
        if (Object* row = rows[i].Get()) {
            Render(i, row);
        }
    }
    Relayout();
}

// The row is added as it is: itemRenderer is not called for it.
Object* List::AddItem(std::unique_ptr<Object> row) {
    Object* added = AddChild(std::move(row));
    Relayout();
    return added;
}

Object* List::AddItemFromPool(const std::string& url) {
    std::unique_ptr<Object> row =
        url.empty() || url == m_DefaultItem ? TakeFromPool() : MakeRow(url);
    return AddItem(std::move(row));
}

void List::RemoveChildrenToPool() {
    while (numChildren() > 0) {
        ReturnToPool(GetChildAt(numChildren() - 1));
    }
    // A virtual list keeps its item count here, so the closing Relayout takes rows from the pool
    // again and renders them.
    m_Rows.clear();
    m_Selected.clear();
    Relayout();
}

void List::SetLayout(ListLayout layout) {
    m_Layout = layout;
    // The direction is derived from the layout unless one was set, so m_Layout has to change
    // first.
    ApplyScrollDirection();
    Relayout();
}

void List::SetLineGap(float gap) {
    m_LineGap = gap;
    Relayout();
}

void List::SetColumnGap(float gap) {
    m_ColumnGap = gap;
    Relayout();
}

void List::SetColumnCount(int count) {
    // 0 means no fixed count: a line then breaks where the next row would pass the list's width.
    m_ColumnCount = std::max(0, count);
    Relayout();
}

void List::SetLineCount(int count) {
    m_LineCount = std::max(0, count);
    Relayout();
}

namespace {
// The position of each placed row by index, and the farthest right and bottom edges any of them
// reaches.
struct Placed {
    std::vector<engine::Vec2> at;
    float right = 0;
    float bottom = 0;
};

// Where the layout puts the first count rows, in content space.
Placed PlaceRows(const Component& list, int count, ListLayout layout, float lineGap,
                 float columnGap, int columnCount, int lineCount) {
    Placed placed;
    float x = 0;
    float y = 0;
    float lineSize = 0;
    int inLine = 0;
    count = std::min(count, list.numChildren());
    for (int i = 0; i < count; ++i) {
        const Object* row = list.GetChildAt(i);
        const float w = row->width();
        const float h = row->height();
        switch (layout) {
            case ListLayout::Column:
                placed.at.push_back({0, y});
                y += h + lineGap;
                break;
            case ListLayout::Row:
                placed.at.push_back({x, 0});
                x += w + columnGap;
                break;
            case ListLayout::FlowHorizontal:
                // The first row of a line is placed even if it is wider than the list, so no line
                // stays empty. In a list 100 wide with rows of 40x20 and gaps of 10, rows go to x
                // 0 and 50; the third would end at 140, so it goes to (0, 30).
                if (inLine > 0 && ((columnCount > 0 && inLine >= columnCount) ||
                                   (columnCount == 0 && x + w > list.width()))) {
                    x = 0;
                    y += lineSize + lineGap;
                    lineSize = 0;
                    inLine = 0;
                }
                placed.at.push_back({x, y});
                x += w + columnGap;
                lineSize = std::max(lineSize, h);
                ++inLine;
                break;
            case ListLayout::FlowVertical:
                if (inLine > 0 && ((lineCount > 0 && inLine >= lineCount) ||
                                   (lineCount == 0 && y + h > list.height()))) {
                    y = 0;
                    x += lineSize + columnGap;
                    lineSize = 0;
                    inLine = 0;
                }
                placed.at.push_back({x, y});
                y += h + lineGap;
                lineSize = std::max(lineSize, w);
                ++inLine;
                break;
        }
        // Edges come from the rows and not from the running x and y, which include a trailing gap:
        // three rows of 20 with a gap of 5 end at 70, while y is already 75.
        placed.right = std::max(placed.right, placed.at.back().x + w);
        placed.bottom = std::max(placed.bottom, placed.at.back().y + h);
    }
    return placed;
}
}  // namespace

void List::Relayout() {
    if (m_Virtual) {
        RefreshVirtual();
        return;
    }
    // Moving rows or setting the content size can lead back here through the pane's callback. The
    // running call then repeats with the new position.
    if (m_Refreshing) {
        m_RefreshAgain = true;
        return;
    }
    m_Refreshing = true;
    for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
        m_RefreshAgain = false;
        const Placed placed = PlaceRows(*this, numChildren(), m_Layout, m_LineGap, m_ColumnGap,
                                        m_ColumnCount, m_LineCount);
        ScrollPane* pane = scrollPane();
        const float dx = pane != nullptr ? pane->posX() : 0;
        const float dy = pane != nullptr ? pane->posY() : 0;
        for (int i = 0; i < static_cast<int>(placed.at.size()); ++i) {
            // Children are placed relative to the view: a row at content y 50 with the pane at 30
            // sits at 20.
            GetChildAt(i)->SetXY(placed.at[i].x - dx, placed.at[i].y - dy);
        }
        if (pane != nullptr) {
            pane->SetContentSize(placed.right, placed.bottom);
        }
        if (!m_RefreshAgain) {
            break;
        }
    }
    m_Refreshing = false;
}

// Counts just the rows that exist, so a count above the number of children fits those. The size
// changes along the axis in which the layout grows.
void List::ResizeToFit(int count) {
    const Placed placed = PlaceRows(*this, std::max(0, count), m_Layout, m_LineGap, m_ColumnGap,
                                    m_ColumnCount, m_LineCount);
    if (m_Layout == ListLayout::Row || m_Layout == ListLayout::FlowVertical) {
        SetWidth(placed.right);
    } else {
        SetHeight(placed.bottom);
    }
}

int List::selectedIndex() const {
    // m_Selected is in the order of selecting, so the lowest index has to be searched for.
    return m_Selected.empty() ? -1 : *std::min_element(m_Selected.begin(), m_Selected.end());
}

void List::SetSelectedIndex(int index) {
    // Cleared before the range check in AddSelection, so an index such as -1 deselects everything.
    m_Selected.clear();
    AddSelection(index);
}

bool List::IsSelected(int index) const {
    return std::find(m_Selected.begin(), m_Selected.end(), index) != m_Selected.end();
}

void List::ClearSelection() {
    m_Selected.clear();
}

void List::AddSelection(int index, bool scrollIntoView) {
    if (index < 0 || index >= numItems()) {
        return;
    }
    if (m_SelectionMode != ListSelectionMode::Multiple) {
        m_Selected.clear();
    }
    if (!IsSelected(index)) {
        m_Selected.push_back(index);
    }
    if (scrollIntoView) {
        ScrollToView(index);
    }
}

void List::RemoveSelection(int index) {
    std::erase(m_Selected, index);
}

void List::OnTapped(EventContext& context) {
    Object* row = context.initiator;
    // The tap may have hit something deep inside a row; climb to the list's direct child. A tap on
    // the list itself climbs past it, ends at null and selects nothing.
    while (row != nullptr && row->parent() != this) {
        row = row->parent();
    }
    if (row == nullptr) {
        return;
    }
    const int item = ChildIndexToItemIndex(GetChildIndex(row));
    if (item < 0) {
        return;
    }
    if (m_SelectionMode == ListSelectionMode::Single) {
        SetSelectedIndex(item);
    } else if (m_SelectionMode == ListSelectionMode::Multiple) {
        IsSelected(item) ? RemoveSelection(item) : AddSelection(item);
    }
    // Handlers get a context of their own, with the row as data, after the selection has changed.
    // A stop they request is passed on to the original event below.
    EventContext itemContext;
    itemContext.sender = this;
    itemContext.initiator = context.initiator;
    itemContext.touchId = context.touchId;
    itemContext.position = context.position;
    itemContext.data = row;
    onClickItem.Call(itemContext);
    if (itemContext.IsPropagationStopped()) {
        context.StopPropagation();
    }
}

ScrollPane& List::EnableScroll() {
    if (ScrollPane* pane = scrollPane()) {
        return *pane;
    }
    SetOverflow(Overflow::Scroll);
    ScrollPane* pane = SetScrollPane(std::make_unique<ScrollPane>(*this));
    ApplyScrollDirection();
    pane->SetMoved([this](float, float) {
        if (!m_Virtual) {
            Relayout();
            return;
        }
        if (m_Loop && m_NumItems > 0) {
            // Back into the middle copy; a view longer than one copy cannot loop.
            ScrollPane& p = *scrollPane();
            const float copy = CopyLength();
            const float view = Vertical() ? p.viewHeight() : p.viewWidth();
            const float pos = Vertical() ? p.posY() : p.posX();
            // With a copy of 240 the position stays within 240 to 480: 490 becomes 250 and 230
            // becomes 470, where the same items show. It returns without a refresh, leaving the
            // rows to the callback for the new position.
            if (copy > 0 && view <= copy && (pos < copy || pos >= 2 * copy)) {
                const float back = pos < copy ? pos + copy : pos - copy;
                Vertical() ? p.SetPosY(back) : p.SetPosX(back);
                return;
            }
        }
        RefreshVirtual();
    });
    return *pane;
}

void List::SetScrollDirection(ScrollDirection direction) {
    m_ScrollDirection = direction;
    ApplyScrollDirection();
}

void List::ApplyScrollDirection() {
    if (ScrollPane* pane = scrollPane()) {
        pane->SetDirection(m_ScrollDirection.value_or(Vertical() ? ScrollDirection::Vertical
                                                                 : ScrollDirection::Horizontal));
    }
}

void List::SetVirtual() {
    if (m_Virtual) {
        return;
    }
    // FillVirtual uses the pane without a null check, so it must exist before the list turns
    // virtual.
    EnableScroll();
    // Rows made so far become the pool of the virtual rows.
    const int count = numChildren();
    m_Virtual = true;
    while (numChildren() > 0) {
        ReturnToPool(GetChildAt(numChildren() - 1));
    }
    // The former children count as items: a list with 5 rows becomes 5 items, rendered again
    // through itemRenderer.
    m_NumItems = 0;
    SetNumItems(count);
}

void List::SetVirtualAndLoop() {
    // Set first, because SetNumItems reads it to move the view to the middle copy.
    m_Loop = true;
    if (m_Virtual) {
        SetNumItems(m_NumItems);
        return;
    }
    SetVirtual();
}

// Tells whether content grows downwards. FlowHorizontal counts as vertical, since it fills lines
// across and stacks them down.
bool List::Vertical() const {
    return m_Layout != ListLayout::Row && m_Layout != ListLayout::FlowVertical;
}

float List::DefaultExtent() {
    // A negative value means not measured. One row is borrowed for its size and goes to the pool
    // afterwards, ready for the first item that needs it.
    if (m_DefaultExtent < 0) {
        std::unique_ptr<Object> row = TakeFromPool();
        m_DefaultExtent = Vertical() ? row->height() : row->width();
        m_Pool.push_back(std::move(row));
    }
    return m_DefaultExtent;
}

float List::ItemExtent(int index) const {
    const float measured = m_Extents[index];
    return measured >= 0 ? measured : std::max(0.0f, m_DefaultExtent);
}

// Counts a gap after the last item too, so copies join with the usual spacing: three items of 50
// with a gap of 10 give 180.
float List::CopyLength() const {
    const float gap = Vertical() ? m_LineGap : m_ColumnGap;
    float length = 0;
    for (int i = 0; i < m_NumItems; ++i) {
        length += ItemExtent(i) + gap;
    }
    return length;
}

float List::ItemStart(int slot) const {
    const float gap = Vertical() ? m_LineGap : m_ColumnGap;
    float start = 0;
    for (int s = 0; s < slot; ++s) {
        // Slots run on through the copies. With the three items above, slot 4 is item 1 of the
        // second copy and starts at 180 + 60 = 240.
        start += ItemExtent(s % m_NumItems) + gap;
    }
    return start;
}

void List::RefreshVirtual() {
    // FillVirtual moves m_Rows away while it works, so a nested run would find no rows to reuse. A
    // renderer or the pane calling back just requests another pass.
    if (m_Refreshing) {
        m_RefreshAgain = true;
        return;
    }
    m_Refreshing = true;
    Object::DispatchScope dispatch;
    // Items not yet measured fall back to this size, so it has to be known before slots are
    // placed.
    DefaultExtent();
    for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
        m_RefreshAgain = false;
        FillVirtual();
        if (!m_RefreshAgain) {
            break;
        }
    }
    m_Refreshing = false;
}

void List::FillVirtual() {
    ScrollPane& pane = *scrollPane();
    const bool vertical = Vertical();
    const float gap = vertical ? m_LineGap : m_ColumnGap;
    const float view = vertical ? pane.viewHeight() : pane.viewWidth();
    const float pos = vertical ? pane.posY() : pane.posX();
    const int n = m_NumItems;
    const int slots = m_Loop ? 3 * n : n;

    int slot = 0;
    float start = 0;
    // Skips slots that end, gap included, at or before the position. With extents of 50, a gap of
    // 10 and position 130, slots 0 and 1 are skipped and slot 2 starts at 120, shown at -10. With
    // no items slots is 0, so the modulo is not reached.
    while (slot < slots && start + ItemExtent(slot % n) + gap <= pos) {
        start += ItemExtent(slot % n) + gap;
        ++slot;
    }
    std::vector<VirtualRow> old = std::move(m_Rows);
    m_Rows.clear();
    bool pastView = false;
    for (; slot < slots; ++slot) {
        if (start >= pos + view) {
            // One row past the view is kept ready.
            if (pastView) {
                break;
            }
            pastView = true;
        }
        const int item = slot % n;
        Object* row = nullptr;
        // A row still in view keeps its slot and is not rendered again. Resetting its old handle
        // keeps the clean-up loop below from pooling it.
        for (VirtualRow& kept : old) {
            if (kept.slot == slot && kept.row) {
                row = kept.row.Get();
                kept.row.Reset();
                break;
            }
        }
        if (row == nullptr) {
            row = AddChild(TakeFromPool());
            ObjectRef<Object> handle = row->Weak();
            Render(item, row);
            row = handle.Get();
            if (row == nullptr || row->parent() != this) {
                // The renderer disposed or moved its row: the item keeps its last size.
                start += ItemExtent(item) + gap;
                continue;
            }
            // Measured after rendering, which may resize the row. Later starts and the content
            // length then use this extent instead of the default.
            m_Extents[item] = vertical ? row->height() : row->width();
        }
        vertical ? row->SetXY(0, start - pos) : row->SetXY(start - pos, 0);
        m_Rows.push_back({row->Weak(), slot});
        start += ItemExtent(item) + gap;
    }
    // What is left was not needed in this pass. The parent check skips rows that a renderer has
    // moved elsewhere meanwhile.
    for (VirtualRow& unused : old) {
        if (Object* row = unused.row.Get(); row != nullptr && row->parent() == this) {
            ReturnToPool(row);
        }
    }
    const float total = m_Loop ? 3 * CopyLength() : CopyLength();
    // The content ends at the last row, without its gap: three copies of 180 with a gap of 10 give
    // 530, and no items give 0.
    const float content = std::max(0.0f, total - (n > 0 ? gap : 0.0f));
    vertical ? pane.SetContentSize(width(), content) : pane.SetContentSize(content, height());
}

int List::ItemIndexToChildIndex(int index) const {
    if (!m_Virtual) {
        return index >= 0 && index < numChildren() ? index : -1;
    }
    // An item without a row gives -1. In a loop one item can have rows in several copies; the one
    // with the lowest slot is found first.
    for (const VirtualRow& row : m_Rows) {
        if (Object* r = row.row.Get(); r != nullptr && row.slot % m_NumItems == index) {
            return GetChildIndex(r);
        }
    }
    return -1;
}

int List::ChildIndexToItemIndex(int index) const {
    if (index < 0 || index >= numChildren()) {
        return -1;
    }
    if (!m_Virtual) {
        return index;
    }
    const Object* child = GetChildAt(index);
    // New rows are added while reused ones stay, so child order need not follow item order; the
    // row is matched by pointer.
    for (const VirtualRow& row : m_Rows) {
        if (row.row.Get() == child) {
            return row.slot % m_NumItems;
        }
    }
    return -1;
}

void List::ScrollToView(int index, bool animated) {
    ScrollPane* pane = scrollPane();
    if (pane == nullptr || index < 0 || index >= numItems()) {
        return;
    }
    const bool vertical = Vertical();
    float start = 0;
    float extent = 0;
    if (m_Virtual) {
        DefaultExtent();
        // A loop aims at the middle copy: item 1 of 3 is slot 4.
        const int slot = m_Loop ? index + m_NumItems : index;
        start = ItemStart(slot);
        extent = ItemExtent(index);
    } else {
        // Rows up to the index are enough, as later ones do not affect its place. The result is in
        // content space, independent of the current scroll position.
        const Placed placed = PlaceRows(*this, index + 1, m_Layout, m_LineGap, m_ColumnGap,
                                        m_ColumnCount, m_LineCount);
        const Object* row = GetChildAt(index);
        start = vertical ? placed.at[index].y : placed.at[index].x;
        extent = vertical ? row->height() : row->width();
    }
    const float view = vertical ? pane->viewHeight() : pane->viewWidth();
    const float pos = vertical ? pane->targetY() : pane->posX();
    float to = pos;
    // Moves as little as needed. With a view of 100 at 50, a row starting at 30 gives 30, and one
    // from 180 to 220 gives 120. A row longer than the view is aligned at its start.
    if (start < pos || extent > view) {
        to = start;
    } else if (start + extent > pos + view) {
        to = start + extent - view;
    }
    vertical ? pane->SetPosY(to, animated) : pane->SetPosX(to, animated);
}

void List::OnSizeChanged() {
    Component::OnSizeChanged();
    // A plain column or row without a pane does not depend on the list's size, so its rows can
    // stay where they are.
    if (m_Virtual || scrollPane() != nullptr || m_Layout == ListLayout::FlowHorizontal ||
        m_Layout == ListLayout::FlowVertical) {
        Relayout();
    }
}

}  // namespace platform::ui
