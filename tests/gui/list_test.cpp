// The virtual list: only the items in view exist, each rendered by the item renderer.
#include <gtest/gtest.h>

#include <string>

#include "gui/gcomponent.h"
#include "gui/widgets.h"
#include "tests/gui/gui_fixture.h"

namespace {

using guitest::GuiTest;

TEST_F(GuiTest, VirtualListRendersOnlyTheItemsInView) {
  gui::GComponent* wnd = Open("ListWnd");
  gui::GList* list = wnd->GetList("list");
  ASSERT_TRUE(list->isVirtual());
  int rendered = 0;
  list->itemRenderer = [&](int index, gui::GObject* item) {
    ++rendered;
    item->SetText(std::to_string(index));
  };
  list->SetNumItems(1000);
  EXPECT_EQ(list->numItems(), 1000);
  // 200 units of view over 50-unit rows: a handful of item objects, not a thousand.
  EXPECT_LE(list->numChildren(), 6);
  EXPECT_LE(rendered, 6);
  EXPECT_EQ(list->GetChildAt(0)->text(), "0");
  EXPECT_FLOAT_EQ(list->contentLength(), 50000.0f);

  list->ScrollToView(500);
  int child = list->ItemIndexToChildIndex(500);
  ASSERT_GE(child, 0);
  EXPECT_EQ(list->GetChildAt(child)->text(), "500");
  EXPECT_EQ(list->ChildIndexToItemIndex(child), 500);
  EXPECT_LE(list->numChildren(), 6);
  EXPECT_EQ(list->ItemIndexToChildIndex(0), -1);  // out of view

  // Scrolling stops at the ends; the last item is in view.
  list->SetScrollPos(1e9f);
  EXPECT_FLOAT_EQ(list->scrollPos(), 50000.0f - 200.0f);
  EXPECT_GE(list->ItemIndexToChildIndex(999), 0);
  EXPECT_EQ(list->GetChildAt(list->ItemIndexToChildIndex(999))->text(), "999");

  // More items while scrolled to the end: every item in view shows.
  list->SetNumItems(2000);
  for (int i = 0; i < list->numChildren(); ++i) EXPECT_TRUE(list->GetChildAt(i)->IsShown()) << i;

  // Fewer items than the view holds.
  list->SetNumItems(2);
  EXPECT_EQ(list->numChildren(), 2);
  EXPECT_FLOAT_EQ(list->scrollPos(), 0.0f);
}

TEST_F(GuiTest, ClickOnAListItemNamesTheItem) {
  gui::GComponent* wnd = Open("ListWnd");
  gui::GList* list = wnd->GetList("list");
  list->itemRenderer = [](int index, gui::GObject* item) { item->SetData(index); };
  list->SetNumItems(100);
  list->SetScrollPos(100);  // item 2 at the top
  int clicked = -1;
  list->onClickItem.Add([&](gui::EventContext& ctx) { clicked = ctx.sender->data(); });
  Tap({150, 25});
  EXPECT_EQ(clicked, 2);
  // A drag scrolls the list and is no click.
  clicked = -1;
  gui::GRoot::inst().TouchBegin(0, {150, 150});
  gui::GRoot::inst().TouchMove(0, {150, 50});
  gui::GRoot::inst().TouchEnd(0, {150, 50});
  EXPECT_EQ(clicked, -1);
  EXPECT_FLOAT_EQ(list->scrollPos(), 200.0f);
}

TEST_F(GuiTest, TheMouseWheelScrollsTheListUnderThePointer) {
  gui::GComponent* wnd = Open("ListWnd");
  gui::GList* list = wnd->GetList("list");
  list->itemRenderer = [](int index, gui::GObject* item) { item->SetData(index); };
  list->SetNumItems(100);
  gui::GRoot& root = gui::GRoot::inst();
  // Over an item (the item, not the list, is under the pointer): towards the end and back,
  // stopping at the start.
  EXPECT_TRUE(root.Wheel({150, 25}, -2));
  EXPECT_FLOAT_EQ(list->scrollPos(), 2 * gui::GList::kWheelStep);
  EXPECT_TRUE(root.Wheel({150, 25}, 1));
  EXPECT_FLOAT_EQ(list->scrollPos(), gui::GList::kWheelStep);
  root.Wheel({150, 25}, 5);
  EXPECT_FLOAT_EQ(list->scrollPos(), 0.0f);
  // Away from the list nothing scrolls.
  list->SetScrollPos(100);
  EXPECT_FALSE(root.Wheel({5000, 5000}, -1));
  EXPECT_FLOAT_EQ(list->scrollPos(), 100.0f);
}

}  // namespace
