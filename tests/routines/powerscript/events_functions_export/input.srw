$PBExportHeader$w_main.srw
forward
global type w_main from window
end type
type cb_1 from commandbutton within w_main
end type
end forward

global type w_main from window
integer width = 1000
event ue_custom ( string as_x )
cb_1 cb_1
end type
global w_main w_main

forward prototypes
public function integer wf_test (string as_a)
end prototypes

public function integer wf_test (string as_a);// comment
if as_a = "end function" then return 1
return 0
end function

on w_main.create
this.cb_1=create cb_1
end on

event open;call super::open;
messagebox("a", "b")
end event

type cb_1 from commandbutton within w_main
integer x = 100
end type

event clicked;messagebox("x","y")
end event
