// SPDX-License-Identifier: MIT
// The title block of a calculation sheet as the user gives it in the export dialog: the
// project, the part of it, the sheet's number, the design institute, who designed, checked,
// reviewed and approved it, and the date. The program keeps it while it runs and never
// saves it.
#pragma once

#include <QDate>
#include <QString>

namespace varnholt::report {

struct SheetHeading {
    QString project; // 工程名称
    QString designer; // 设计
    QString checker; // 校核
    QDate date; // 日期; null until the user is first asked (then today)
    QString subproject; // 子项名称
    QString number; // 计算书编号
    QString institute; // 设计单位
    QString reviewer; // 审核
    QString approver; // 审定
};

} // namespace varnholt::report
