#pragma once

#include "windows/ListDocument.h"

#include <QWidget>

namespace testsupport {

// A list window as the look-ups see it: soft id, message id, approval state.
class FakeListDocument : public QWidget, public shell::ListDocument {
public:
    FakeListDocument(long softID, long msgID = 0, long authState = 0) : mSoftID(softID), mMsgID(msgID), mAuthState(authState) {
        setObjectName(QStringLiteral("frmDocument"));
    }
    long SoftID() const override { return mSoftID; }
    long GetMsgID() const override { return mMsgID; }
    long GetAuthState() const override { return mAuthState; }
    long GetShowSelObj() const override { return 0; }
    void ShowRecordAgain(const QString&, long) override {}

private:
    long mSoftID, mMsgID, mAuthState;
};

} // namespace testsupport
