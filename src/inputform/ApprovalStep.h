#pragma once

#include <QString>

#include <functional>

// The approval engine's side of the input form's 提交/审核 command: one
// submission or approval step of a saved record. The record operations'
// approval engine installs the recorder when the program starts; without
// it the command logs the fault and saves nothing.
namespace inputform {

struct ApprovalStep {
    QString caption;   // the record type's caption
    long flowID = 0;
    long recordType = 0;
    QString table;
    long recordID = 0;
    QString result;    // "通过", "未通过", or empty for a submission
    QString note;
    QString nextApprovers;
};

// Records the step; false when it could not be recorded (the recorder has
// told the user why or the form says so).
using ApprovalStepRecorder = std::function<bool(const ApprovalStep&)>;

void SetApprovalStepRecorder(ApprovalStepRecorder recorder);
void ResetApprovalStepRecorder();
bool HasApprovalStepRecorder();
bool RecordApprovalStep(const ApprovalStep& step);

} // namespace inputform
