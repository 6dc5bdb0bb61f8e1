-- Template account set qvtmp.sys: analysis result tables.
-- Written in the DDL both engines accept; names that are keywords somewhere
-- stay in brackets.

-- Header row of analysis prints (one row filled in memory).
CREATE TABLE Anly_SqlContent (
    BeginDate datetime,
    EndDate datetime,
    BillMan varchar(50),
    TotalAmount decimal(18,6) DEFAULT 0,
    TotalPrice decimal(18,4) DEFAULT 0
);

-- Stock ledger result. Analyses empty and refill it and never alter it; a new row starts at 0.
CREATE TABLE Anly_CKCJB (
    CKName varchar(100),
    CLCode varchar(50),
    Unit varchar(50),
    CLName varchar(100),
    XHType varchar(100),
    Color varchar(50),
    SizeEx varchar(50),
    PiHao varchar(50),
    QCAmount decimal(18,6) DEFAULT 0,
    QCSumPrice decimal(18,4) DEFAULT 0,
    QCCusVal1 decimal(18,4) DEFAULT 0,
    QCCusVal2 decimal(18,4) DEFAULT 0,
    QCCusVal3 decimal(18,4) DEFAULT 0,
    BQAmountIn decimal(18,6) DEFAULT 0,
    BQSumPriceIn decimal(18,4) DEFAULT 0,
    BQCusValIn1 decimal(18,4) DEFAULT 0,
    BQCusValIn2 decimal(18,4) DEFAULT 0,
    BQCusValIn3 decimal(18,4) DEFAULT 0,
    BQAmountOut decimal(18,6) DEFAULT 0,
    BQSumPriceOut decimal(18,4) DEFAULT 0,
    BQCusValOut1 decimal(18,4) DEFAULT 0,
    BQCusValOut2 decimal(18,4) DEFAULT 0,
    BQCusValOut3 decimal(18,4) DEFAULT 0,
    BQAmount decimal(18,6) DEFAULT 0,
    BQSumPrice decimal(18,4) DEFAULT 0,
    BQCusVal1 decimal(18,4) DEFAULT 0,
    BQCusVal2 decimal(18,4) DEFAULT 0,
    BQCusVal3 decimal(18,4) DEFAULT 0,
    QMAmount decimal(18,6) DEFAULT 0,
    QMSumPrice decimal(18,4) DEFAULT 0,
    QMCusVal1 decimal(18,4) DEFAULT 0,
    QMCusVal2 decimal(18,4) DEFAULT 0,
    QMCusVal3 decimal(18,4) DEFAULT 0
);

-- Goods ledger statement. Analyses empty and refill it and never alter it; a new row starts at 0.
CREATE TABLE Anly_CJMX (
    CLCode varchar(50),
    Unit varchar(50),
    CLName varchar(100),
    XHType varchar(100),
    Color varchar(50),
    SizeEx varchar(50),
    PiHao varchar(50),
    Customer varchar(100),
    Vender varchar(100),
    CorpName varchar(100),
    BillCode varchar(50),
    OrderCaption varchar(100),
    CKName varchar(100),
    BarCode varchar(50),
    OrderType int DEFAULT 0,
    BillDate datetime,
    Amount decimal(18,6) DEFAULT 0,
    SumP decimal(18,4) DEFAULT 0,
    SumHK decimal(18,4) DEFAULT 0,
    SumPrice decimal(18,4) DEFAULT 0,
    CostPrice decimal(18,6) DEFAULT 0,
    Price decimal(18,6) DEFAULT 0,
    CJPrice decimal(18,6) DEFAULT 0,
    CusVal1 decimal(18,4) DEFAULT 0,
    CusVal2 decimal(18,4) DEFAULT 0,
    CusVal3 decimal(18,4) DEFAULT 0,
    CusText1 varchar(100),
    CusText2 varchar(100),
    CusText3 varchar(100)
);

-- Bank balances of a period. Analyses empty and refill it and never alter it; a new row starts at 0.
CREATE TABLE Anly_BankSumByPeriod (
    AccountName varchar(100),
    BankAccount varchar(50),
    QCMoney decimal(18,4) DEFAULT 0,
    BQMoneyIn decimal(18,4) DEFAULT 0,
    BQMoneyOut decimal(18,4) DEFAULT 0,
    QMMoney decimal(18,4) DEFAULT 0
);

-- Receivable and payable balances by party. Analyses empty and refill it and never alter it; a new row starts at 0.
CREATE TABLE Anly_YSF (
    Customer varchar(100),
    Vender varchar(100),
    QMMoney decimal(18,4) DEFAULT 0,
    BQMoney decimal(18,4) DEFAULT 0,
    BQSFMoney decimal(18,4) DEFAULT 0,
    QCMoney decimal(18,4) DEFAULT 0
);

-- Receivable and payable ageing by party: nine age buckets. Analyses empty and refill it and never alter it; a new row starts at 0.
CREATE TABLE Anly_SFB (
    Customer varchar(100),
    Vender varchar(100),
    Days1 decimal(18,4) DEFAULT 0,
    Days2 decimal(18,4) DEFAULT 0,
    Days3 decimal(18,4) DEFAULT 0,
    Days4 decimal(18,4) DEFAULT 0,
    Days5 decimal(18,4) DEFAULT 0,
    Days6 decimal(18,4) DEFAULT 0,
    Days7 decimal(18,4) DEFAULT 0,
    Days8 decimal(18,4) DEFAULT 0,
    Days9 decimal(18,4) DEFAULT 0
);

-- Period comparison of goods quantities and values. Analyses empty and refill it and never alter it; a new row starts at 0.
CREATE TABLE Anly_IOAmountByPeriod (
    CLCode varchar(50),
    Unit varchar(50),
    CLName varchar(100),
    XHType varchar(100),
    Color varchar(50),
    SizeEx varchar(50),
    PiHao varchar(50),
    PreAmount decimal(18,6) DEFAULT 0,
    PreSumPrice decimal(18,4) DEFAULT 0,
    SumAmount decimal(18,6) DEFAULT 0,
    SumPrice decimal(18,4) DEFAULT 0,
    IncAmount decimal(18,6) DEFAULT 0,
    IncSumPrice decimal(18,4) DEFAULT 0,
    PerAmount float DEFAULT 0,
    PerSumPrice float DEFAULT 0
);

-- Sales by month of a year. Analyses empty and refill it and never alter it; a new row starts at 0.
CREATE TABLE Anly_SaleInYear (
    [Month] int DEFAULT 0,
    SumCJPrice decimal(18,4) DEFAULT 0,
    SumCostPrice decimal(18,4) DEFAULT 0,
    SumCessP decimal(18,4) DEFAULT 0,
    SumPrice decimal(18,4) DEFAULT 0,
    SumGain decimal(18,4) DEFAULT 0,
    IncSumGain decimal(18,4) DEFAULT 0,
    PerSumGain float DEFAULT 0
);

-- Amounts by currency. Analyses empty and refill it and never alter it; a new row starts at 0.
CREATE TABLE Anly_IO_MoneyType (
    CorpCode varchar(50),
    Vender varchar(100),
    Customer varchar(100),
    MoneyType varchar(50),
    SumAmount decimal(18,6) DEFAULT 0,
    SumHK decimal(18,4) DEFAULT 0,
    SumCessP decimal(18,4) DEFAULT 0,
    SumPrice decimal(18,4) DEFAULT 0
);

-- Contract receipt-plan result shared by every user; NameX is the row key,
-- OrderNO the running number. Price1..Price20 hold the contract categories.
CREATE TABLE HT_SFJHEx (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    NameX varchar(255),
    ObjID int DEFAULT 0,
    XMName varchar(100),
    GCLBCode varchar(50),
    GCLB varchar(100),
    Vender varchar(100),
    TotalPrice decimal(18,4) DEFAULT 0,
    AuthMoney decimal(18,4) DEFAULT 0,
    AuthDiffMoney decimal(18,4) DEFAULT 0,
    SumWSFMoney decimal(18,4) DEFAULT 0,
    SumYSFMoney decimal(18,4) DEFAULT 0,
    SumCont decimal(18,4) DEFAULT 0,
    BZRate decimal(18,4) DEFAULT 0,
    YSFM1 decimal(18,4) DEFAULT 0,
    YSFM2 decimal(18,4) DEFAULT 0,
    YSFM3 decimal(18,4) DEFAULT 0,
    YSFM4 decimal(18,4) DEFAULT 0,
    YSFM5 decimal(18,4) DEFAULT 0,
    YSFM6 decimal(18,4) DEFAULT 0,
    YSFM7 decimal(18,4) DEFAULT 0,
    YSFM8 decimal(18,4) DEFAULT 0,
    YSFM9 decimal(18,4) DEFAULT 0,
    YSFM10 decimal(18,4) DEFAULT 0,
    YSFM11 decimal(18,4) DEFAULT 0,
    YSFM12 decimal(18,4) DEFAULT 0,
    SumYSFM decimal(18,4) DEFAULT 0,
    SumWSFMJ decimal(18,4) DEFAULT 0,
    YSFD1 decimal(18,4) DEFAULT 0,
    YSFD2 decimal(18,4) DEFAULT 0,
    YSFD3 decimal(18,4) DEFAULT 0,
    CurSFKMoney decimal(18,4) DEFAULT 0,
    CurQDMoney decimal(18,4) DEFAULT 0,
    SumJDWSF decimal(18,4) DEFAULT 0,
    SumGD1 decimal(18,4) DEFAULT 0,
    SumGD2 decimal(18,4) DEFAULT 0,
    SumGD3 decimal(18,4) DEFAULT 0,
    SumGD4 decimal(18,4) DEFAULT 0,
    SumGD5 decimal(18,4) DEFAULT 0,
    GCJZMJ float DEFAULT 0,
    GCJRMJ float DEFAULT 0,
    GCKGJZMJ float DEFAULT 0,
    GCKGJRMJ float DEFAULT 0,
    DFPrice float DEFAULT 0,
    KSDBL float DEFAULT 0,
    KSPrice float DEFAULT 0,
    Price1 decimal(18,4) DEFAULT 0,
    Price2 decimal(18,4) DEFAULT 0,
    Price3 decimal(18,4) DEFAULT 0,
    Price4 decimal(18,4) DEFAULT 0,
    Price5 decimal(18,4) DEFAULT 0,
    Price6 decimal(18,4) DEFAULT 0,
    Price7 decimal(18,4) DEFAULT 0,
    Price8 decimal(18,4) DEFAULT 0,
    Price9 decimal(18,4) DEFAULT 0,
    Price10 decimal(18,4) DEFAULT 0,
    Price11 decimal(18,4) DEFAULT 0,
    Price12 decimal(18,4) DEFAULT 0,
    Price13 decimal(18,4) DEFAULT 0,
    Price14 decimal(18,4) DEFAULT 0,
    Price15 decimal(18,4) DEFAULT 0,
    Price16 decimal(18,4) DEFAULT 0,
    Price17 decimal(18,4) DEFAULT 0,
    Price18 decimal(18,4) DEFAULT 0,
    Price19 decimal(18,4) DEFAULT 0,
    Price20 decimal(18,4) DEFAULT 0,
    OrderNO int DEFAULT 0
);

-- Equipment in/out ledger, numbered by the database. Analyses empty and refill it and never alter it; a new row starts at 0.
CREATE TABLE Anly_EquipIO (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    NameX varchar(255),
    Vender varchar(100),
    EmpMan varchar(50),
    Department varchar(100),
    UseDepartMent varchar(100),
    SumMary varchar(255),
    SJSubject varchar(100),
    LBSubject varchar(100),
    EquipType varchar(50),
    LYType varchar(50),
    ZCIOType varchar(50),
    Code varchar(50),
    Name varchar(100),
    XHType varchar(100),
    BarCode varchar(50),
    BGMan varchar(50),
    Unit varchar(50),
    AccountType varchar(100),
    MemoF varchar(255),
    BuyDate datetime,
    BillDate datetime,
    GroupID int DEFAULT 0,
    AuthStatus varchar(50),
    Price decimal(18,6) DEFAULT 0,
    SumP decimal(18,4) DEFAULT 0,
    AmountEx decimal(18,6) DEFAULT 0,
    Amount1 decimal(18,6) DEFAULT 0,
    Amount2 decimal(18,6) DEFAULT 0,
    Amount3 decimal(18,6) DEFAULT 0,
    SumP1 decimal(18,4) DEFAULT 0,
    SumP2 decimal(18,4) DEFAULT 0,
    SumP3 decimal(18,4) DEFAULT 0
);

-- Equipment cost statistics. Analyses empty and refill it and never alter it; a new row starts at 0.
CREATE TABLE Anly_SBFYTJ (
    ObjID int DEFAULT 0,
    LJYZHours float DEFAULT 0,
    InMoney decimal(18,4) DEFAULT 0,
    OutMoney decimal(18,4) DEFAULT 0,
    YKMoney decimal(18,4) DEFAULT 0,
    PerYK float DEFAULT 0
);

-- Hotel revenue by guest source. Analyses empty and refill it and never alter it; a new row starts at 0.
CREATE TABLE Anly_Hotel_BKLY (
    Name varchar(100),
    DayFJS decimal(18,4) DEFAULT 0,
    DaySJSR decimal(18,4) DEFAULT 0,
    DayPerPrice decimal(18,4) DEFAULT 0,
    DayKFL decimal(18,4) DEFAULT 0,
    MonFJS decimal(18,4) DEFAULT 0,
    MonSJSR decimal(18,4) DEFAULT 0,
    MonPerPrice decimal(18,4) DEFAULT 0,
    MonKFL decimal(18,4) DEFAULT 0
);

-- Hotel revenue by room type. Analyses empty and refill it and never alter it; a new row starts at 0.
CREATE TABLE Anly_Hotel_FJLX (
    Name varchar(100),
    DayFJS decimal(18,4) DEFAULT 0,
    DaySJSR decimal(18,4) DEFAULT 0,
    DayPerPrice decimal(18,4) DEFAULT 0,
    DayKFL decimal(18,4) DEFAULT 0,
    MonFJS decimal(18,4) DEFAULT 0,
    MonSJSR decimal(18,4) DEFAULT 0,
    MonPerPrice decimal(18,4) DEFAULT 0,
    MonKFL decimal(18,4) DEFAULT 0
);

-- Hotel ranking by item. Analyses empty and refill it and never alter it; a new row starts at 0.
CREATE TABLE Anly_Hotel_PHB_I (
    Name varchar(100),
    SumCount decimal(18,4) DEFAULT 0,
    SumJZ decimal(18,4) DEFAULT 0,
    SumYHMoney decimal(18,4) DEFAULT 0,
    SumPrice decimal(18,4) DEFAULT 0
);

-- Hotel ranking by payment mode. Analyses empty and refill it and never alter it; a new row starts at 0.
CREATE TABLE Anly_Hotel_PHB_O (
    Name varchar(100),
    SumCount decimal(18,4) DEFAULT 0,
    SumJZ decimal(18,4) DEFAULT 0,
    SumYHMoney decimal(18,4) DEFAULT 0,
    SumPrice decimal(18,4) DEFAULT 0
);

-- Hotel year comparison, one row per month. Analyses empty and refill it and never alter it; a new row starts at 0.
CREATE TABLE Anly_Hotel_Year (
    MonthEx int DEFAULT 0,
    SumFJS decimal(18,4) DEFAULT 0,
    SumKFL decimal(18,4) DEFAULT 0,
    SumFJFY decimal(18,4) DEFAULT 0,
    PerPrice decimal(18,4) DEFAULT 0,
    SumPrice decimal(18,4) DEFAULT 0,
    SumFJSPre decimal(18,4) DEFAULT 0,
    SumKFLPre decimal(18,4) DEFAULT 0,
    SumFJFYPre decimal(18,4) DEFAULT 0,
    PerPricePre decimal(18,4) DEFAULT 0,
    SumPricePre decimal(18,4) DEFAULT 0
);
