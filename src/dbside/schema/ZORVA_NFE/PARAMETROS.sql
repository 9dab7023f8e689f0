-- Electronic-document parameters of each company. IDENTIFICACAO_AMBIENTE_CTE: 1 production,
-- 2 homologation.
CREATE TABLE ZORVA_NFE.PARAMETROS (
    CODIGO_EMPRESA              NUMBER(4) NOT NULL PRIMARY KEY,
    VERSAO_CTE_MODAL            VARCHAR2(10),
    IDENTIFICACAO_AMBIENTE_CTE  NUMBER(1)
);
