-- Document models of the tax books ('65' NFC-e, '55' NF-e, '59' CF-e SAT).
CREATE TABLE ZORVA_PDV.MODELO_DOCUMENTO_EFD (
    ID_MODELO_DOCUMENTO_EFD       NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO                        VARCHAR2(2)
);
