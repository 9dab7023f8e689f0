-- A payable title's modality row sent to a bank in an electronic-payment file. RETORNO: null
-- while the bank has not answered, E sent, O settled, R rejected, F finished.
CREATE TABLE ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO (
    ID_ITEM_PAGAMENTO_ELETRONICO  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_TITULO_PAGAR_MODALIDADE    NUMBER(10),
    RETORNO                       VARCHAR2(1),
    SEQUENCIAL_TITULO_PAGAR       NUMBER(10)
);
