#pragma once

#include <QString>

#include <memory>

// One contact (follow-up) record with a customer, as the rows of CRM_RelInfo
// hold them: who was contacted, when, how, about what, with what result and
// when the next contact is due.
class clsRelInfo {
public:
    qint32 ID = 0;
    qint32 RelID = 0;
    qint32 PropType = 0;
    qint32 CustomerID = 0;
    QString name;
    QString PersonType;
    QString ProjectName;
    QString RelContent;
    QString RelBeginTime;
    QString RelTime;
    QString RelAddress;
    QString RelMode;
    QString RelType;
    QString RelName;
    QString RelResult;
    QString RelCourse;
    QString NextRelDate;
    QString NextRelContent;
    QString BookinDate;
    QString Remark;
    QString Title;
    QString Cont;
    QString Result;
    QString EmpMan;
    QString RelDate;
    QString RelMan;

    // A new record with every field copied; the two share nothing.
    std::unique_ptr<clsRelInfo> Clone() const { return std::make_unique<clsRelInfo>(*this); }
};
