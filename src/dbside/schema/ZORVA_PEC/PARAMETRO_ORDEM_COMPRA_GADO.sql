-- Cattle purchase settings of a company: 1 in INFORMAR_GUIA_RECOLHIMENTO when the ICMS guides of an
-- order are recorded (and then block the cancellation of its invoices).
CREATE TABLE ZORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO (
    CODIGO_EMPRESA               NUMBER(4) NOT NULL PRIMARY KEY,
    INFORMAR_GUIA_RECOLHIMENTO   NUMBER(1)
);
