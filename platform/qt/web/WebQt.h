// The Qt headers of the browser peer: the presenter's own and Qt WebEngine's.
#pragma once

#include "../src/QtPch.h"

#include <QEventLoop>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
