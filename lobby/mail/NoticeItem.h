#pragma once
// One announcement: texts, pictures, its time window and its sort key.
#include <cstdint>
#include <memory>
#include <string>

#include "shell/ui/viewmodel/ViewModel.h"

namespace Lobby {

class NoticeItem : public Framework::Core::ViewModel {
  public:
    const std::string& ID() const { return id_; }
    void SetID(std::string v);
    const std::string& Title() const { return title_; }
    void SetTitle(std::string v);
    const std::string& Label() const { return label_; }
    void SetLabel(std::string v);
    const std::string& Content() const { return content_; }
    void SetContent(std::string v);
    const std::string& TitlePic() const { return titlePic_; }
    void SetTitlePic(std::string v);
    const std::string& ContentPic() const { return contentPic_; }
    void SetContentPic(std::string v);
    int64_t StartTime() const { return startTime_; }
    void SetStartTime(int64_t v);
    // 0: no end.
    int64_t EndTime() const { return endTime_; }
    void SetEndTime(int64_t v);
    int32_t SortID() const { return sortId_; }
    void SetSortID(int32_t v);

    // The language text of "sys_notice_tag_" + Label.
    std::string NoticeTag() const;
    // "sys_global_time_6" with the time since the start; empty without a start.
    std::string DurationTime() const;

  private:
    std::string id_, title_, label_, content_, titlePic_, contentPic_;
    int64_t startTime_ = 0, endTime_ = 0;
    int32_t sortId_ = 0;
};

using NoticeItemPtr = std::shared_ptr<NoticeItem>;

}  // namespace Lobby
