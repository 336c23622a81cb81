// Resource and control ids of the dialog templates; shared by the .rc and the code.
#pragma once

#define IDR_MAINFRAME 128
#define IDD_ABOUTBOX 100
#define IDD_NETLARO_DIALOG 102
#define IDS_SOCKETS_INIT_FAILED 103

// Main window, template 102.
#define IDC_CLOSE 1
#define IDC_SEARCH 1000
#define IDC_CANCEL_SEARCH 1001
#define IDC_DEVICE_LIST 1004
#define IDC_STATUS_LINE 1018
#define IDC_IP_LABEL 1026
#define IDC_SUBNET_LABEL 1027
#define IDC_GATEWAY_LABEL 1028
#define IDC_HINT_LINE 1029
#define IDC_SETTING 1045
#define IDC_IP_ADDRESS 1047
#define IDC_SUBNET_MASK 1048
#define IDC_GATEWAY 1049
#define IDC_NAME_LABEL 1052
#define IDC_NAME_EDIT 1055

// About box, template 100.
#define IDC_ABOUT_TITLE 1051
#define IDC_ABOUT_VERSION 1056
#define IDC_ABOUT_LEGAL 1057

// The system menu's About item.
#define IDM_ABOUTBOX 0x0010

// The device list's shortcut menu.
#define IDM_COPY_ROW 0x8001
#define IDM_COPY_ALL 0x8002
#define IDM_OPEN_IN_BROWSER 0x8003
