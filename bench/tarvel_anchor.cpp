// The anchor of the client program's start: a minimal Qt Widgets program
// that shows a dialog of the log-on dialog's make (captions, three fields,
// a check box and two buttons), lets it be drawn, and ends as when the
// dialog is cancelled. Nothing but Qt's own start is in its time.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Log on"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User:"), new QLineEdit);
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Password:"), password);
    form->addRow(QStringLiteral("Server:"), new QLineEdit(QStringLiteral("127.0.0.1:7001")));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(new QCheckBox(QStringLiteral("Remember the user")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Once the loop has shown the dialog, it is drawn and then cancelled.
    QTimer::singleShot(0, &dialog,
                       [&dialog]
                       {
                           dialog.repaint();
                           dialog.reject();
                       });
    return dialog.exec() == QDialog::Rejected ? 0 : 1;
}
