/*
 * Builds a mail from its template row, resolving the title and body in the current language and
 * collecting the item attachments.
 */
#include "data/tables/MailTemplateManager.h"

#include "data/tables/GameUtility.h"

namespace Config {

// Slots of another type are skipped and leave no gap: types 20301, 0, 20301 give two entries, from
// slots 1 and 3.
std::vector<ItemCount> MailTemplateConfig::ItemAttachments() const {
    std::vector<ItemCount> out;
    const int32_t types[] = {AttachmentType_1, AttachmentType_2, AttachmentType_3};
    const int32_t ids[] = {AttachmentID_1, AttachmentID_2, AttachmentID_3};
    const int32_t counts[] = {AttachmentPara_1, AttachmentPara_2, AttachmentPara_3};
    for (int i = 0; i < 3; ++i)
        if (types[i] == kItemAttachment) out.push_back(ItemCount{ids[i], counts[i]});
    return out;
}

std::optional<MailTemplateManager::MailContent> MailTemplateManager::BuildMail(
    int32_t templateId) const {
    if (templateId <= 0) return std::nullopt;
    const MailTemplateConfig* row = dataIdMap().Find(templateId);
    if (!row) return std::nullopt;
    MailContent mail;
    mail.sender = row->Sender;
    // A key without a text yields "undefined" and an error line; the mail is still built.
    mail.title = GameUtility::GetLanguageByKey(row->Title);
    mail.body = GameUtility::GetLanguageByKey(row->Content);
    mail.attachments = row->ItemAttachments();
    return mail;
}

}  // namespace Config
