// The page a window shows while its module is not built yet.
#pragma once

class QWidget;

QWidget *placeholderPage(QWidget *parent);
