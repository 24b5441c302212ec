#pragma once
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/EventList.h"
#include "platform/ui/ScrollPane.h"

namespace platform::ui {

enum class ListLayout { Column, Row, FlowHorizontal, FlowVertical };
enum class ListSelectionMode { Single, None, Multiple };

// A component whose children are rows made from its default item URL and filled by its item
// renderer. A plain list has one row per item, made and rendered at once; a virtual list has
// only the rows in view (plus one) and renders them as they come into view, reading each row's
// size after rendering; a looping virtual list repeats its items without end. A tap the stage
// lands inside a row selects it (single mode) and fires onClickItem with the row as the
// context's data.
class List : public Component {
public:
    using ItemRenderer = std::function<void(int index, Object* row)>;
    // Makes a row for a URL; null when it names nothing.
    using RowFactory = std::function<std::unique_ptr<Object>(const std::string& url)>;

    List();
    ~List() override;
    const char* KindName() const override { return "list"; }

    // The toolkit-wide maker of rows (the packages install theirs); a list's own one wins.
    static void SetDefaultRowFactory(RowFactory factory);
    void SetRowFactory(RowFactory factory) { m_RowFactory = std::move(factory); }

    const std::string& defaultItem() const { return m_DefaultItem; }
    void SetDefaultItem(std::string url) { m_DefaultItem = std::move(url); }

    ItemRenderer itemRenderer;
    // A tap on a row: sender = the list, data = the row (Object*).
    EventList onClickItem;

    int numItems() const;
    // A plain list gets exactly count rows (existing ones kept in order, new ones from the pool,
    // extra ones back to it) and renders 0..count-1 before this returns; a virtual list renders
    // the rows in view.
    void SetNumItems(int count);
    // Authored rows: a plain list's row made elsewhere, added at the end.
    Object* AddItem(std::unique_ptr<Object> row);
    // Makes a row from the URL (the default item when empty), from the pool when one is there.
    Object* AddItemFromPool(const std::string& url = {});
    // Rows returned here are kept for the next use.
    void RemoveChildrenToPool();
    int poolSize() const { return static_cast<int>(m_Pool.size()); }

    ListLayout layout() const { return m_Layout; }
    void SetLayout(ListLayout layout);
    float lineGap() const { return m_LineGap; }
    void SetLineGap(float gap);
    float columnGap() const { return m_ColumnGap; }
    void SetColumnGap(float gap);
    // Rows per line of a horizontal flow (0 = as many as the width takes).
    int columnCount() const { return m_ColumnCount; }
    void SetColumnCount(int count);
    // Rows per column of a vertical flow (0 = as many as the height takes).
    int lineCount() const { return m_LineCount; }
    void SetLineCount(int count);
    // Places the rows now (setters and SetNumItems do it themselves).
    void Relayout();
    // Sizes the list to its first count rows (all by default) as the layout places them.
    void ResizeToFit(int count = INT_MAX);

    ListSelectionMode selectionMode() const { return m_SelectionMode; }
    void SetSelectionMode(ListSelectionMode mode) { m_SelectionMode = mode; }
    // The first selected item, -1 for none.
    int selectedIndex() const;
    // Selects only this item (-1 clears).
    void SetSelectedIndex(int index);
    std::vector<int> GetSelection() const { return m_Selected; }
    bool IsSelected(int index) const;
    void ClearSelection();
    // Out-of-range indices are ignored; single mode replaces the selection.
    void AddSelection(int index, bool scrollIntoView = false);
    void RemoveSelection(int index);

    // Only the rows in view (plus one) exist from now on; gives the list a scroll pane.
    void SetVirtual();
    // A virtual list whose items repeat: the content holds three copies and the position moves
    // back by one copy whenever it leaves the middle one.
    void SetVirtualAndLoop();
    bool isVirtual() const { return m_Virtual; }
    bool isLooping() const { return m_Loop; }
    // Gives the list a scroll pane (overflow scroll): rows outside its size are not hit. The
    // pane scrolls the way the rows run (a row or vertical flow sideways, otherwise down) until
    // a direction is set.
    ScrollPane& EnableScroll();
    void SetScrollDirection(ScrollDirection direction);

    // -1 when the item has no row now.
    int ItemIndexToChildIndex(int index) const;
    // -1 outside the children.
    int ChildIndexToItemIndex(int index) const;
    // Scrolls the least that shows the item whole (its start when it is taller than the view).
    void ScrollToView(int index, bool animated = false);

    // A row is hit as a whole: a tap on a blank part of it is a tap on that row.
    bool ChildIsHitTarget(const Object& child) const override {
        (void)child;
        return true;
    }
    // A tap inside a row selects it as the selection mode says, then fires onClickItem.
    void OnTapped(EventContext& context) override;

protected:
    void OnSizeChanged() override;

private:
    struct VirtualRow {
        ObjectRef<Object> row;
        int slot = -1;
    };
    std::unique_ptr<Object> MakeRow(const std::string& url);
    std::unique_ptr<Object> TakeFromPool();
    void ReturnToPool(Object* row);
    void Render(int index, Object* row);
    // Item start and size along the scrolling axis, from the measured sizes.
    float ItemStart(int slot) const;
    float ItemExtent(int index) const;
    float DefaultExtent();
    float CopyLength() const;
    void RefreshVirtual();
    void FillVirtual();
    bool Vertical() const;
    // The pane's direction: the one set, or the one the layout runs in.
    void ApplyScrollDirection();

    std::string m_DefaultItem;
    RowFactory m_RowFactory;
    std::vector<std::unique_ptr<Object>> m_Pool;
    ListLayout m_Layout = ListLayout::Column;
    float m_LineGap = 0;
    float m_ColumnGap = 0;
    int m_ColumnCount = 0;
    int m_LineCount = 0;
    ListSelectionMode m_SelectionMode = ListSelectionMode::Single;
    std::vector<int> m_Selected;
    std::optional<ScrollDirection> m_ScrollDirection;
    bool m_Virtual = false;
    bool m_Loop = false;
    int m_NumItems = 0;
    // Along the scrolling axis, per item; negative until measured.
    std::vector<float> m_Extents;
    float m_DefaultExtent = -1;
    std::vector<VirtualRow> m_Rows;
    bool m_Refreshing = false;
    bool m_RefreshAgain = false;
};

}  // namespace platform::ui
