#pragma once
// The mail template table: canned mails that a server mail names by template number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/ConfigManagerBase.h"
#include "data/tables/ItemCount.h"

namespace Config {

struct MailTemplateConfig {
    static constexpr int32_t kItemAttachment = 20301;

    int32_t ID = 0;
    std::string_view Sender;
    std::string_view Title;
    std::string_view Content;
    int32_t ValidTime = 0;
    int32_t AttachmentType_1 = 0;
    int32_t AttachmentID_1 = 0;
    int32_t AttachmentPara_1 = 0;
    int32_t AttachmentType_2 = 0;
    int32_t AttachmentID_2 = 0;
    int32_t AttachmentPara_2 = 0;
    int32_t AttachmentType_3 = 0;
    int32_t AttachmentID_3 = 0;
    int32_t AttachmentPara_3 = 0;

    // The item attachments (kind 20301), slot 1 first; counts are taken as they are.
    std::vector<ItemCount> ItemAttachments() const;

    static const ColumnTable<MailTemplateConfig>& Columns() {
        using R = MailTemplateConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Text("Sender", &R::Sender)
                                            .Text("Title", &R::Title)
                                            .Text("Content", &R::Content)
                                            .Int("ValidTime", &R::ValidTime)
                                            .Int("AttachmentType_1", &R::AttachmentType_1)
                                            .Int("AttachmentID_1", &R::AttachmentID_1)
                                            .Int("AttachmentPara_1", &R::AttachmentPara_1)
                                            .Int("AttachmentType_2", &R::AttachmentType_2)
                                            .Int("AttachmentID_2", &R::AttachmentID_2)
                                            .Int("AttachmentPara_2", &R::AttachmentPara_2)
                                            .Int("AttachmentType_3", &R::AttachmentType_3)
                                            .Int("AttachmentID_3", &R::AttachmentID_3)
                                            .Int("AttachmentPara_3", &R::AttachmentPara_3);
        return t;
    }
};

class MailTemplateManager final
    : public ConfigManagerBase<MailTemplateConfig, MailTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "MailTemplateManager";

    // What a templated mail shows: sender unchanged, title and body as language texts.
    struct MailContent {
        std::string sender;
        std::string title;
        std::string body;
        std::vector<ItemCount> attachments;
    };

    // The content of template `templateId`; nothing for a number of 0 or below (no template) or
    // one without a row (the mail keeps the server's own texts).
    [[nodiscard]] std::optional<MailContent> BuildMail(int32_t templateId) const;
};

}  // namespace Config
