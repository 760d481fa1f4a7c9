#pragma once
// Test support of the list-binding tests: an item view model with one announced text and a view
// model holding an observable list of them (replaceable as a whole, which rebinds the widget).
#include <memory>
#include <string>

#include "shell/framework/ClassRegistry.h"
#include "shell/framework/ObservableList.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Framework::Core::ListTest {

class NamedItem : public ViewModel {
  public:
    std::string name() const { return name_; }
    void setName(std::string v) {
        name_ = std::move(v);
        PropChanged("Name");
    }

  private:
    std::string name_;
};
CLIENT_CLASS(NamedItem, "ListTest.NamedItem", ViewModel) {
    c.Property("Name", &NamedItem::name, &NamedItem::setName);
}

using NamedItems = ObservableList<std::shared_ptr<NamedItem>>;

class ItemList : public ViewModel {
  public:
    std::shared_ptr<NamedItems> items = std::make_shared<NamedItems>();
    std::shared_ptr<NamedItems> getItems() const { return items; }
    void Replace(std::shared_ptr<NamedItems> list) {
        items = std::move(list);
        PropChanged("Items");
    }
};
CLIENT_CLASS(ItemList, "ListTest.ItemList", ViewModel) {
    c.Property("Items", &ItemList::getItems);
}

}  // namespace Framework::Core::ListTest
