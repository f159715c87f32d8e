#include "link/transfer_texts.h"

TransferTexts TransferDialogTexts(const EditionProfile& p) {
  TransferTexts t{};
  t.Caption = EditionText(p, "数据传输", "Transfer data");
  t.Waiting = EditionText(p, "正在与全站仪转输数据，请稍候...", "Transferring the data.Please wait...");
  t.CounterCaption = EditionText(p, "已传输记录数", "Transferred:");
  t.CancelButton = EditionText(p, "取 消", "Cancel");
  t.DownloadEnded = EditionText(p, "数据转输终止!", "Transfer terminated.");
  t.UploadEnded = EditionText(p, "数据传输结束!", "Transfer terminated.");
  t.LineError = EditionText(p, "通讯错误!请重新连接！", "Communication error!");
  t.PortWarningText = "无法打开串口！程序无法正常运行！";
  t.PortWarningCaption = "警告";
  return t;
}
