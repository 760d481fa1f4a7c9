#pragma once
// The king covers of the profile screen's cover editor: one sign-board item whose Type2 names a
// king (`CoverKingInfoModel`), and one race group of them (`CoverKingRaceInfoModel`, a plain
// object that announces nothing).
#include <cstdint>
#include <memory>
#include <string>

#include "shell/framework/ObservableList.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Config {
struct KingConfig;
struct ItemConfig;
}  // namespace Config

namespace Lobby {

class CoverKingInfoModel : public Framework::Core::ViewModel {
  public:
    // Position in its race group; announces nothing.
    int32_t Index = 0;

    int32_t KingID() const { return kingId_; }
    void SetKingID(int32_t v);
    const Config::KingConfig* KingConfig() const { return kingConfig_; }
    void SetKingConfig(const Config::KingConfig* v);
    bool IsSelected() const { return isSelected_; }
    void SetIsSelected(bool v);
    const Config::ItemConfig* ItemConfig() const { return itemConfig_; }
    void SetItemConfig(const Config::ItemConfig* v);
    const std::string& ItemName() const { return itemName_; }
    void SetItemName(std::string v);
    bool IsNotHave() const { return isNotHave_; }
    void SetIsNotHave(bool v);
    int32_t CoverItemIconKey() const { return coverItemIconKey_; }
    void SetCoverItemIconKey(int32_t v);

  private:
    int32_t kingId_ = 0, coverItemIconKey_ = 0;
    const Config::KingConfig* kingConfig_ = nullptr;
    const Config::ItemConfig* itemConfig_ = nullptr;
    std::string itemName_;
    bool isSelected_ = false, isNotHave_ = false;
};

using CoverKingInfoModelPtr = std::shared_ptr<CoverKingInfoModel>;

class CoverKingRaceInfoModel {
  public:
    CoverKingRaceInfoModel(int32_t index, int32_t raceId)
        : Index(index),
          raceID(raceId),
          KingList(std::make_shared<Framework::Core::ObservableList<CoverKingInfoModelPtr>>()) {}

    int32_t Index = 0;
    int32_t raceID = 0;
    std::shared_ptr<Framework::Core::ObservableList<CoverKingInfoModelPtr>> KingList;
    bool IsSelected = false;
};

}  // namespace Lobby
