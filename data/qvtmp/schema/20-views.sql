-- Template account set qvtmp.sys: the views. They come after every table.
-- Written in the SQL both engines accept (IIf and "+" are translated); each
-- names its columns where two joined tables share a name.

-- Users only (no group rows), for department heads and store keepers
-- (AuthGrade > 0).
CREATE VIEW v_Sys_Users AS
SELECT ID, Name, Code, ParentID, GroupID, PermID, AuthGrade, OrderNo
FROM Sys_Users
WHERE ParentID <> 0;

-- The logins with their permission group, for the user list of the
-- permission editor's authorisation mode: every row that is not a group.
CREATE VIEW v_Sys_UserPerm AS
SELECT G.Name AS GroupName, U.ID, U.Name, U.Code, U.ParentID, U.GroupID, U.PermID, U.OrderNo
FROM Sys_Users AS U LEFT JOIN Sys_PermGroup AS G ON U.PermID = G.ID
WHERE U.IsGroup = 0;

-- Scoped list views: a list window adds "GroupID In (...)" to them.
CREATE VIEW v_pub_customer AS
SELECT G.Name AS GroupName, C.* FROM Pub_Customer AS C LEFT JOIN Pub_CusGroup AS G ON C.GroupID = G.ID;

CREATE VIEW v_member AS
SELECT G.Name AS GroupName, M.* FROM Member AS M LEFT JOIN Mem_Group AS G ON M.GroupID = G.ID;

CREATE VIEW v_rs_dab AS
SELECT G.Name AS GroupName, D.* FROM RS_DAB AS D LEFT JOIN RS_DAGroup AS G ON D.GroupID = G.ID;

CREATE VIEW v_ht_gcb AS
SELECT * FROM HT_GCB;

CREATE VIEW v_HTB AS
SELECT G.Name AS GroupName, H.* FROM HTB AS H LEFT JOIN HT_Group AS G ON H.GroupID = G.ID;

CREATE VIEW v_RS_Employee AS
SELECT G.Name AS GroupName, E.* FROM RS_Employee AS E LEFT JOIN RS_EmpGroup AS G ON E.GroupID = G.ID;

CREATE VIEW v_EquipMent AS
SELECT * FROM EquipMent;

-- The asset voucher groups and orders by DepartMent: an asset's department is its user's.
CREATE VIEW v_EquipMentEx AS
SELECT G.Name AS GroupName, E.UseDepartMent AS DepartMent, E.* FROM EquipMent AS E LEFT JOIN Equip_Group AS G ON E.GroupID = G.ID;

-- Goods with their group, for the goods window, stock analyses and look-ups.
CREATE VIEW v_Pub_CJB AS
SELECT G.Code AS GroupCode, G.Name AS GroupName, M.* FROM Pub_CJB AS M LEFT JOIN Pub_CJGroup AS G ON M.GroupID = G.ID;

CREATE VIEW v_PubCJB AS
SELECT G.Name AS GroupName, M.* FROM Pub_CJB AS M LEFT JOIN Pub_CJGroup AS G ON M.GroupID = G.ID;

-- After-sales service records with their customer, for the service reminders.
CREATE VIEW v_Crm_SaleSvc AS
SELECT C.Code AS CustomerCode, C.Name AS Customer, S.*
FROM Crm_SaleSvc AS S LEFT JOIN Pub_Customer AS C ON S.ObjID = C.ID;

-- Contracts: payment plan and receipts with the contract's grouping fields
-- (Code and Name are the contract's; a receipt's own code is BillCode).
CREATE VIEW v_HT_SFJH AS
SELECT J.ID, J.ObjID, J.SFKName, J.YSMoney, J.YiShouMoney, J.WSFMoney, J.YSDate, J.HTSFType,
       H.Code, H.Name, H.XMName, H.GCLBCode, H.GCLB, H.Vender, H.GroupID, H.BillDate
FROM HT_SFJH AS J INNER JOIN HTB AS H ON J.ObjID = H.ID;

CREATE VIEW v_HTSFB AS
SELECT S.ID, S.ObjID, S.Code AS BillCode, S.SFKName, S.SSMoney, S.SSDate, S.YSMoney, S.KPMoney, S.KPDate, S.HTSFType,
       H.Code, H.Name, H.XMName, H.GCLBCode, H.GCLB, H.Vender, H.GroupID, H.BillDate
FROM HT_SFB AS S INNER JOIN HTB AS H ON S.ObjID = H.ID;

CREATE VIEW v_HT_SBJS AS
SELECT * FROM HT_SBJS;

CREATE VIEW v_HT_SFJHEx AS
SELECT * FROM HT_SFJHEx;

-- Lease contracts: the premises (ZLCode) let or rented by a contract.
CREATE VIEW v_htzlb AS
SELECT Code, ZLCode, BeginDate, EndDate, HTSFType FROM HTB WHERE ZLCode <> '';

-- Requisition lines as the fee grid of bill type 101 reads them.
CREATE VIEW v_JXC_SQDetail AS
SELECT * FROM JXC_SQDetail;

-- Stock movements: the lines of stock bills that moved stock (IOType 1 into
-- the warehouse, -1 out of it), with their bill's date, type and parties.
CREATE VIEW v_cjkc AS
SELECT L.ID, L.BillCode, L.OrderNo, L.CKName, L.CLCode, L.CLName, L.CodeEx, L.BarCode, L.Unit, L.XHType,
       L.Color, L.SizeEx, L.PiHao, L.PinPai, L.FCode, L.PosCode, L.MtlType, L.IOType, L.Amount, L.AmountExec,
       L.CostPrice, L.Price, L.CJPrice, L.OriginPrice, L.SumP, L.SumCess,
       L.CusVal1, L.CusVal2, L.CusVal3, L.CusText1, L.CusText2, L.CusText3, L.CusText4, L.CusText5,
       L.Memos, L.Remark, L.RelBillCode,
       H.Code, H.BillDate, H.OrderType, H.OrderCaption, H.Customer, H.Vender, H.InDepartMent, H.OutDepartMent,
       H.CheckFlag, H.BillMan
FROM JXC_IOCKCJB AS L INNER JOIN JXC_IOCK AS H ON L.BillCode = H.Code
WHERE L.IOType <> 0 AND (H.FlagE IS NULL OR H.FlagE <> -1);

-- Every stock bill line with its bill: latest prices, executed quantities,
-- source-line pickers and batches.
CREATE VIEW v_cjio AS
SELECT L.ID, L.BillCode, L.OrderNo, L.CKName, L.CLCode, L.CLName, L.CodeEx, L.BarCode, L.Unit, L.XHType,
       L.Color, L.SizeEx, L.PiHao, L.IOType, L.Amount, L.AmountExec, L.Price, L.CJPrice, L.OriginPrice,
       L.SalePrice, L.CostPrice, L.SumP, L.RelBillCode, L.RelOrderType, L.CusText5,
       H.Code, H.BillDate, H.OrderType, H.OrderCaption, H.Customer, H.CustomerCode, H.Vender, H.FlagE,
       H.CheckFlag, H.BillMan, H.YTMoney
FROM JXC_IOCKCJB AS L INNER JOIN JXC_IOCK AS H ON L.BillCode = H.Code;

-- Order lines with their order.
CREATE VIEW v_cjdd AS
SELECT L.ID, L.BillCode, L.OrderNo, L.CLCode, L.CLName, L.Unit, L.Amount, L.AmountExec, L.YXDAmount,
       L.Price, L.SumP, L.CusText5,
       H.Code, H.BillDate, H.OrderType, H.OrderCaption, H.Customer, H.Vender, H.FlagE, H.CheckFlag, H.BillMan
FROM JXC_OrderCJB AS L INNER JOIN JXC_Order AS H ON L.BillCode = H.Code;

-- Sales-side lines (bill types 41 to 49): SumPReal and SumCessReal count
-- issues positive and returns negative.
CREATE VIEW v_cjSale AS
SELECT L.ID, L.BillCode, L.OrderNo, L.CKName, L.CLCode, L.CLName, L.CodeEx, L.Unit, L.XHType, L.Color,
       L.SizeEx, L.PiHao, L.ProductArea, L.IOType, L.Amount, L.AmountExec, L.Price, L.CJPrice, L.CostPrice,
       L.OriginPrice, L.SumP, L.SumCess, L.CusText5,
       -1 * L.IOType * L.SumP AS SumPReal, -1 * L.IOType * L.SumCess AS SumCessReal,
       H.Code, H.BillDate, H.OrderType, H.OrderCaption, H.Customer, H.Vender, H.FlagE, H.CheckFlag, H.BillMan
FROM JXC_IOCKCJB AS L INNER JOIN JXC_IOCK AS H ON L.BillCode = H.Code
WHERE H.OrderType >= 41 AND H.OrderType <= 49;

-- Purchase-side lines (bill types 31 to 39): receipts positive, returns negative.
CREATE VIEW v_cjStock AS
SELECT L.ID, L.BillCode, L.OrderNo, L.CKName, L.CLCode, L.CLName, L.CodeEx, L.Unit, L.XHType, L.Color,
       L.SizeEx, L.PiHao, L.ProductArea, L.IOType, L.Amount, L.AmountExec, L.Price, L.CJPrice, L.CostPrice,
       L.OriginPrice, L.SumP, L.SumCess, L.CusText5,
       L.IOType * L.SumP AS SumPReal, L.IOType * L.SumCess AS SumCessReal,
       H.Code, H.BillDate, H.OrderType, H.OrderCaption, H.Customer, H.Vender, H.FlagE, H.CheckFlag, H.BillMan
FROM JXC_IOCKCJB AS L INNER JOIN JXC_IOCK AS H ON L.BillCode = H.Code
WHERE H.OrderType >= 31 AND H.OrderType <= 39;

-- Money in and out of each bank account: a receipt or payment bill moves
-- money into InAccount and out of OutAccount (a transfer does both).
CREATE VIEW v_sfbUnion AS
SELECT InAccount AS AccountName, BillDate, OrderType, Code, TotalPrice AS TotalPriceIn, 0 AS TotalPriceOut,
       TotalPrice AS TotalPriceReal
FROM JXC_SFB WHERE InAccount <> ''
UNION ALL
SELECT OutAccount AS AccountName, BillDate, OrderType, Code, 0 AS TotalPriceIn, TotalPrice AS TotalPriceOut,
       -1 * TotalPrice AS TotalPriceReal
FROM JXC_SFB WHERE OutAccount <> '';

-- Receivable and payable movements: sales and purchase bills raise the
-- party's balance, returns, receipts and payments lower it; a void bill
-- moves nothing, as in the party's totals. A contract raises its party's
-- balance by what is to be settled on it (the audited amount once there is
-- one, as the contract's own open amount counts) on its signing day, and
-- its receipt and payment rows lower it. Purchase contracts (SBIOType 1)
-- and rented-in leases (HTSFType 2) are payables to their party, every
-- other contract a receivable from it.
CREATE VIEW v_ysfb AS
SELECT Customer, Vender, BillDate, OrderType, Code, TotalPrice AS TotalPriceIn, 0 AS TotalPriceOut
FROM JXC_IOCK WHERE OrderType IN (31, 36, 41, 44, 45, 48) AND (FlagE IS NULL OR FlagE <> -1)
UNION ALL
SELECT Customer, Vender, BillDate, OrderType, Code, 0 AS TotalPriceIn, TotalPrice AS TotalPriceOut
FROM JXC_IOCK WHERE OrderType IN (33, 42) AND (FlagE IS NULL OR FlagE <> -1)
UNION ALL
SELECT Customer, Vender, BillDate, OrderType, Code, 0 AS TotalPriceIn, TotalPrice AS TotalPriceOut
FROM JXC_SFB WHERE OrderType IN (71, 81) AND (FlagE IS NULL OR FlagE <> -1)
UNION ALL
SELECT CASE WHEN COALESCE(H.SBIOType, 0) = 1 OR COALESCE(H.HTSFType, 0) = 2 THEN '' ELSE H.Vender END AS Customer,
       CASE WHEN COALESCE(H.SBIOType, 0) = 1 OR COALESCE(H.HTSFType, 0) = 2 THEN H.Vender ELSE '' END AS Vender,
       H.BillDate, 0 AS OrderType, H.Code,
       CASE WHEN H.AuthMoney >= 0.1 THEN H.AuthMoney ELSE H.TotalPrice END AS TotalPriceIn, 0 AS TotalPriceOut
FROM HTB AS H
UNION ALL
SELECT CASE WHEN COALESCE(H.SBIOType, 0) = 1 OR COALESCE(H.HTSFType, 0) = 2 THEN '' ELSE H.Vender END AS Customer,
       CASE WHEN COALESCE(H.SBIOType, 0) = 1 OR COALESCE(H.HTSFType, 0) = 2 THEN H.Vender ELSE '' END AS Vender,
       S.SSDate AS BillDate, 0 AS OrderType, S.Code, 0 AS TotalPriceIn, S.SSMoney AS TotalPriceOut
FROM HT_SFB AS S INNER JOIN HTB AS H ON S.ObjID = H.ID;

-- Asset documents, for the quantity recomputation and the vouchers.
-- Asset in/out and disposal rows with the grouping of their asset, as the
-- asset voucher totals them.
CREATE VIEW v_Equip_ZCIO AS
SELECT Z.*, E.EquipAddType, E.LYType, E.UseDepartMent AS DepartMent, E.UseDepartMent, E.AccountType, E.LBSubject
FROM Equip_ZCIO AS Z LEFT JOIN EquipMent AS E ON Z.ObjID = E.ID;

-- Equipment attached to a main card, each line with the equipment it takes.
CREATE VIEW v_Equip_FS AS
SELECT F.ID, F.PID, F.ObjID, F.AmountEx, F.AmountEx AS Amount, F.Price, F.AmountEx * F.Price AS SumP,
       F.CWCode, F.DepartMent, F.LBSubject, E.Code, E.Name, E.XHType, E.Unit
FROM Equip_FS AS F LEFT JOIN EquipMent AS E ON F.ObjID = E.ID;

CREATE VIEW v_Equip_ZCBG AS
SELECT * FROM Equip_ZCBG;

CREATE VIEW v_Equip_ZCCZ AS
SELECT Z.*, E.EquipAddType, E.UseDepartMent AS DepartMent, E.UseDepartMent, E.AccountType, E.LBSubject
FROM Equip_ZCCZ AS Z LEFT JOIN EquipMent AS E ON Z.ObjID = E.ID;

-- In/out documents of stock materials with their asset: Amount1/SumP1 come
-- in, Amount2/SumP2 go out.
CREATE VIEW v_Equip_ZCIOEx AS
SELECT Z.ID, Z.ObjID, Z.ZCIOType, Z.AmountEx, Z.Price, Z.SumP, Z.BillDate, Z.BillMan, Z.AuthStatus, Z.CWCode,
       Z.Name AS SumMary, Z.Remark AS MemoF,
       IIf(Z.ZCIOType = '入库', Z.AmountEx, 0) AS Amount1, IIf(Z.ZCIOType = '入库', Z.SumP, 0) AS SumP1,
       IIf(Z.ZCIOType = '入库', 0, Z.AmountEx) AS Amount2, IIf(Z.ZCIOType = '入库', 0, Z.SumP) AS SumP2,
       E.Code, E.Name, E.XHType, E.BarCode, E.Unit, E.Vender, E.EmpMan, E.UseDepartMent,
       E.UseDepartMent AS Department, E.SJSubject, E.LBSubject, E.EquipType, E.LYType, E.BGMan, E.AccountType,
       E.BuyDate, E.GroupID
FROM Equip_ZCIO AS Z INNER JOIN EquipMent AS E ON Z.ObjID = E.ID;

-- Operations on fixed assets: in/out documents and disposals.
CREATE VIEW v_Equip_ZCOper AS
SELECT Z.ID, Z.ObjID, Z.ZCIOType, Z.AmountEx, Z.Price, Z.SumP, Z.BillDate, Z.BillMan, Z.AuthStatus, Z.CWCode,
       Z.Name AS SumMary, Z.Remark AS MemoF,
       IIf(Z.ZCIOType = '入库', Z.AmountEx, 0) AS Amount1, IIf(Z.ZCIOType = '入库', Z.SumP, 0) AS SumP1,
       IIf(Z.ZCIOType = '入库', 0, Z.AmountEx) AS Amount2, IIf(Z.ZCIOType = '入库', 0, Z.SumP) AS SumP2,
       E.Code, E.Name, E.XHType, E.BarCode, E.Unit, E.Vender, E.EmpMan, E.UseDepartMent,
       E.UseDepartMent AS Department, E.SJSubject, E.LBSubject, E.EquipType, E.LYType, E.BGMan, E.AccountType,
       E.BuyDate, E.GroupID
FROM Equip_ZCIO AS Z INNER JOIN EquipMent AS E ON Z.ObjID = E.ID
UNION ALL
SELECT C.ID, C.ObjID, '处置' AS ZCIOType, C.AmountEx, 0 AS Price, C.SumP, C.BillDate, C.BillMan, C.AuthStatus,
       C.CWCode, C.Name AS SumMary, C.Remark AS MemoF,
       0 AS Amount1, 0 AS SumP1, C.AmountEx AS Amount2, C.SumP AS SumP2,
       E.Code, E.Name, E.XHType, E.BarCode, E.Unit, E.Vender, E.EmpMan, E.UseDepartMent,
       E.UseDepartMent AS Department, E.SJSubject, E.LBSubject, E.EquipType, E.LYType, E.BGMan, E.AccountType,
       E.BuyDate, E.GroupID
FROM Equip_ZCCZ AS C INNER JOIN EquipMent AS E ON C.ObjID = E.ID;

-- Equipment lines of the in/out documents with their document.
CREATE VIEW v_Equip_IOD AS
SELECT D.ID, D.PID, D.ObjID, D.IOState, D.AmountEx, D.Amount, D.Price, D.SumP,
       M.BillDate, M.ZCIOType, M.ProjName, M.Code
FROM Equip_IOD AS D INNER JOIN Equip_IOM AS M ON D.PID = M.ID;

-- Projects an asset was issued to.
CREATE VIEW v_Equip_IODOut AS
SELECT D.ID, D.ObjID, M.ProjName, M.BillDate
FROM Equip_IOD AS D INNER JOIN Equip_IOM AS M ON D.PID = M.ID
WHERE M.ZCIOType = '出库';

CREATE VIEW v_Equip_SYD AS
SELECT * FROM Equip_SYD;

CREATE VIEW v_Equip_JYJLD AS
SELECT * FROM Equip_JYJLD;

CREATE VIEW v_Equip_JYJH AS
SELECT * FROM Equip_JYJH;

-- Front desk: resources with their group, and consumption with its stay.
CREATE VIEW v_YL_SP AS
SELECT * FROM YL_SP;

CREATE VIEW v_Hotel AS
SELECT G.Name AS GroupName, H.ID, H.ObjID, H.ParentID, H.OrderNo, H.Code, H.Name, H.ParentCode, H.BillCode,
       H.State, H.IsHotel, H.PriceDay, H.PriceHalf, H.PriceHour, H.MinConsume
FROM Hotel AS H LEFT JOIN Hotel_Group AS G ON H.ObjID = G.ID;

-- Rooms opened together keep one stay row each under one bill: a line is
-- joined to the bill's first stay row only, so it is listed (and summed) once.
CREATE VIEW v_HotelXF AS
SELECT X.ID, X.BillCode, X.OrderNo, X.Code, X.CLCode, X.CLName, X.IsRoom, X.MtlType, X.Amount, X.OriginPrice,
       X.CJPrice, X.Price, X.SumP, X.Agio, X.XFDate, X.XQDate, X.BillMan, X.Remark AS XFRemark,
       B.Customer, B.RZState, B.BillDate, B.EndDate, B.BeginDate, B.Code AS RoomCode
FROM Hotel_XFMX AS X
     INNER JOIN (SELECT BillCode, MIN(ID) AS StayID FROM Hotel_BKKD GROUP BY BillCode) AS S ON X.BillCode = S.BillCode
     INNER JOIN Hotel_BKKD AS B ON B.ID = S.StayID;

CREATE VIEW v_OA_FlowList AS
SELECT ID, Name, DBID, UserListPerm, StepS, GroupID, OrderNo FROM OA_FlowList;
