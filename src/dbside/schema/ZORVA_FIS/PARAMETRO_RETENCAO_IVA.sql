-- IVA retention settings of a company: the layout of its vouchers and the retention rates.
CREATE TABLE ZORVA_FIS.PARAMETRO_RETENCAO_IVA (
    CODIGO_EMPRESA          NUMBER(4) NOT NULL PRIMARY KEY,
    LAYOUT_RETENCAO         VARCHAR2(40),
    PERCENTUAL_RETENCAO_5   NUMBER(5,2),
    PERCENTUAL_RETENCAO_10  NUMBER(5,2)
);
