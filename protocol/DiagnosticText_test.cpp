/*
 * Pins down the log text of messages: schema names as keys, enumerations by name where they have
 * one, and the login token masked. The redaction test prints the same login alone and inside a
 * request body, then confirms that the original still holds its token.
 */
#include "protocol/DiagnosticText.h"

#include <gtest/gtest.h>

#include "protocol/Messages.h"

namespace {

TEST(DiagnosticText, ProtoJsonWithSchemaFieldNames) {
    msg::CSRspBody body;
    body.set_errcode(msg::DECK_NAME);
    body.mutable_rspsynclookop()->set_roundtime(30);
    body.mutable_rspattrdatas()->set_guid(7);
    const std::string text = Protocol::DiagnosticText(body);
    EXPECT_NE(text.find("\"ErrCode\":\"DECK_NAME\""), std::string::npos) << text;
    // The key is searched for exactly as the schema spells it, odd capital included.
    EXPECT_NE(text.find("\"RoundTIme\":\"30\""), std::string::npos)
        << text;  // 64-bit integers as text
    EXPECT_NE(text.find("\"guid\":7"), std::string::npos) << text;
    EXPECT_EQ(Protocol::DiagnosticText(msg::CSRspBody()), "{}");
}

TEST(DiagnosticText, UnknownEnumerationNumbersStayNumbers) {
    msg::SCRspGameOver over;
    over.set_result(static_cast<msg::BATTLE_RESULT>(9));
    EXPECT_EQ(Protocol::DiagnosticText(over), "{\"Result\":9}");
}

TEST(DiagnosticText, LoginSessionIsRedactedWhereverTheLoginTravels) {
    msg::CSReqBody body;
    msg::Login* login = body.mutable_login();
    login->set_uid("account-7");
    (*login->mutable_authsdkcode())["session"] = "tok-SECRET-123";

    // The casts give both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (const google::protobuf::Message* m :
         {static_cast<const google::protobuf::Message*>(login),
          static_cast<const google::protobuf::Message*>(&body)}) {
        const std::string text = Protocol::DiagnosticText(*m);
        EXPECT_EQ(text.find("tok-SECRET-123"), std::string::npos) << text;
        EXPECT_NE(text.find("\"session\":\"***\""), std::string::npos) << text;
        // Only the marked field is masked; the rest of the login stays readable.
        EXPECT_NE(text.find("account-7"), std::string::npos) << text;
    }
    // The message itself keeps its token.
    EXPECT_EQ(login->authsdkcode().at("session"), "tok-SECRET-123");
}

TEST(DiagnosticText, SecretFields) {
    EXPECT_TRUE(Protocol::IsSecretField(msg::Login::descriptor()->FindFieldByName("AuthSDKCode")));
    EXPECT_FALSE(Protocol::IsSecretField(msg::Login::descriptor()->FindFieldByName("UID")));
    // Dict is a string map as well, so being a map does not make a field secret.
    EXPECT_FALSE(Protocol::IsSecretField(msg::MailBase::descriptor()->FindFieldByName("Dict")));
    EXPECT_FALSE(Protocol::IsSecretField(nullptr));
}

}  // namespace
