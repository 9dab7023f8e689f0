-- Print layouts of paper invoices, one per invoice category: the name the layout is found by
-- (DESCRICAO, upper case) and the layout itself in the report layout format (LAYOUT).
CREATE TABLE ZORVA_FIS.LAYOUT_NOTA_FISCAL (
    ID_LAYOUT_NOTA_FISCAL  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO              VARCHAR2(40),
    LAYOUT                 CLOB
);
