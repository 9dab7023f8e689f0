-- Documents carried by a staged CT-e, numbered from 1 within their import. A row with an access
-- key stands for an NF-e; the others are paper invoices and other documents.
CREATE TABLE ZORVA_FIS.TEMP_CTE_DOCUMENTO (
    ID_TEMP_CTE_DOCUMENTO     NUMBER(10) NOT NULL,
    ID_TEMP_CTE               NUMBER(15) NOT NULL,
    NFE_CHAVE_ACESSO          VARCHAR2(44),
    NFE_PIN                   VARCHAR2(9),
    SERIE                     VARCHAR2(3),
    NUMERO                    NUMBER,
    DATA_EMISSAO              DATE,
    BASE_CALCULO_ICMS         NUMBER(15,2),
    VALOR_ICMS                NUMBER(15,2),
    BASE_CALCULO_ICMS_ST      NUMBER(15,2),
    VALOR_ICMS_ST             NUMBER(15,2),
    VALOR_TOTAL               NUMBER(15,2),
    VALOR_TOTAL_PRODUTOS      NUMBER(15,2),
    MODELO_DOCUMENTO          NUMBER(4),
    CODIGO_NATUREZA_OPERACAO  NUMBER(4),
    DATA_PREVISAO_ENTREGA     DATE,
    INSCRICAO_ESTADUAL        VARCHAR2(20),
    PRIMARY KEY (ID_TEMP_CTE, ID_TEMP_CTE_DOCUMENTO)
);
